/*
 * Sends feedback as one POST to /feedback whose JSON body holds title and content. The reply is
 * not read, and a failing post throws to the caller.
 */
#include "features/feedback/data/FeedbackRepository.h"

#include "core/network/ApiClient.h"

namespace morvane {

FeedbackRepository::FeedbackRepository(ApiClient &client)
    : m_client(client)
{
}

QCoro::Task<void> FeedbackRepository::submit(QString content, QString title)
{
    json::object body;
    body["title"] = json::fromQString(title);
    body["content"] = json::fromQString(content);
    co_await m_client.post(QStringLiteral("/feedback"), body);
}

} // namespace morvane
