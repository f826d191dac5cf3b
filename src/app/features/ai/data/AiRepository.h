#pragma once

#include "features/ai/data/models/AiModels.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace morvane {

class ApiClient;

// A tutor's reply and speech take longer than any other call; the connect
// timeout stays the client's.
struct AiSlowTimeouts
{
    int messageSendMs = 30000;
    int messageReceiveMs = 60000;
    int ttsSendMs = 30000;
    int ttsReceiveMs = 90000;
};

// The AI tutor's one gateway to the service. Failures propagate untouched;
// replies of an odd shape read as the models' defaults.
class AiRepository
{
public:
    explicit AiRepository(ApiClient &client);
    AiRepository(ApiClient &client, AiSlowTimeouts timeouts);

    QCoro::Task<QList<AiConversation>> getConversations();
    QCoro::Task<ConversationDetail> getConversationDetail(QString id);
    QCoro::Task<AiConversation> createConversation(qint64 questionId, QString title);
    QCoro::Task<void> deleteConversation(QString id);
    QCoro::Task<AiQuota> getQuota();
    QCoro::Task<AiMessageResponse> sendMessage(QString conversationId, QString content,
                                               std::optional<qint64> questionId = std::nullopt,
                                               std::optional<QString> language = std::nullopt,
                                               std::optional<QString> code = std::nullopt);
    // The speech's address; "" at once, with no request, for blank text.
    QCoro::Task<QString> getTtsUrl(QString text);

    // The body of "/ai/message", keys in the service's order.
    static json::object messageBody(const QString &conversationId, const QString &content,
                                    std::optional<qint64> questionId, const std::optional<QString> &language,
                                    const std::optional<QString> &code);

private:
    ApiClient &m_client;
    AiSlowTimeouts m_timeouts;
};

} // namespace morvane
