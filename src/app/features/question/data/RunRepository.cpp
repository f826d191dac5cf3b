/*
 * Wraps the run service's endpoints: starting a run, polling its status, judging an answer and
 * listing the languages. Each call awaits the ApiClient and parses the reply into the model types
 * of Question.h.
 */
#include "features/question/data/RunRepository.h"

#include "core/network/ApiClient.h"

namespace morvane {

RunRepository::RunRepository(ApiClient &client)
    : m_client(client)
{
}

QCoro::Task<QString> RunRepository::runCode(const QString &code, const QString &input, const QString &lang)
{
    // "input" is left out of the body entirely when empty, rather than sent as empty text.
    json::object body{{"lang", json::fromQString(lang)}, {"code", json::fromQString(code)}};
    if (!input.isEmpty())
        body["input"] = json::fromQString(input);
    const Response response = co_await m_client.post(QStringLiteral("/runs"), std::move(body));
    // Only data.taskId is taken from the reply; getRunStatus expects this id.
    co_return json::requireString(json::requireObject(response.data(), "data"), "taskId");
}

QCoro::Task<RunStatus> RunRepository::getRunStatus(const QString &taskId)
{
    // Built before the wait: GCC 12 miscompiles brace lists inside co_await.
    ApiClient::Query query{{QStringLiteral("id"), taskId}};
    const Response response = co_await m_client.get(QStringLiteral("/runs/status"), std::move(query));
    co_return RunStatus::fromJson(response.data());
}

QCoro::Task<JudgeResult> RunRepository::judgeAnswer(const QString &answer, qint64 questionId)
{
    const json::object body{{"questionId", questionId}, {"answer", json::fromQString(answer)}};
    std::optional<json::value> verdictBody;
    try {
        const Response response = co_await m_client.post(QStringLiteral("/submissions/judge"), body);
        // The whole body is kept, not just data, because JudgeResult reads its flags at the top
        // level first and then inside data.
        verdictBody = response.body;
    } catch (const RequestError &error) {
        const auto &failed = error.response();
        const json::object *failedBody = failed ? failed->body.if_object() : nullptr;
        // A failure with no response, with a body that is not an object, or with a body that lacks
        // "correct" is rethrown unchanged; otherwise the failure body is judged exactly like a
        // success.
        if (!failedBody || !failedBody->contains("correct"))
            throw;
        verdictBody = failed->body;
    }
    co_return JudgeResult::fromJson(*verdictBody);
}

QCoro::Task<QList<ProgrammingLanguage>> RunRepository::getLanguages()
{
    const Response response = co_await m_client.get(QStringLiteral("/runs/languages"));
    // data.languages must be an array; each item becomes a language through
    // ProgrammingLanguage::fromJson, which requires its id and name.
    const json::array &items = json::requireArray(json::requireObject(response.data(), "data"), "languages");
    QList<ProgrammingLanguage> languages;
    languages.reserve(qsizetype(items.size()));
    for (const json::value &item : items)
        languages.append(ProgrammingLanguage::fromJson(item));
    co_return languages;
}

} // namespace morvane
