#pragma once

#include "features/question/data/models/Question.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace morvane {

class ApiClient;

// The run service: runs code as a task whose status is polled, judges
// answers, and names the languages it can run.
class RunRepository
{
public:
    explicit RunRepository(ApiClient &client);

    // The task id of the accepted run. "input" is sent only when not empty.
    QCoro::Task<QString> runCode(const QString &code, const QString &input, const QString &lang);
    QCoro::Task<RunStatus> getRunStatus(const QString &taskId);
    // A failed request whose body still carries "correct" is a verdict too.
    QCoro::Task<JudgeResult> judgeAnswer(const QString &answer, qint64 questionId);
    QCoro::Task<QList<ProgrammingLanguage>> getLanguages();

private:
    ApiClient &m_client;
};

} // namespace morvane
