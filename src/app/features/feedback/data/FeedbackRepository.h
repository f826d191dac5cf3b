#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace morvane {

class ApiClient;

// Sends the learner's feedback; every failure reaches the caller.
class FeedbackRepository
{
public:
    explicit FeedbackRepository(ApiClient &client);

    QCoro::Task<void> submit(QString content, QString title);

private:
    ApiClient &m_client;
};

} // namespace morvane
