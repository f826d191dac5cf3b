/*
 * Talks to the service's AI endpoints for question-help conversations, messages, quota and speech.
 * Each call builds its query or JSON body with helpers kept outside the coroutines, awaits the
 * shared ApiClient, and reads the reply's "data" leniently: a missing or non-object value counts
 * as empty. Where a reply may leave fields out, the values the client sent are laid under it with
 * overlaid, so omitted fields keep what was sent. Message and speech requests use the longer
 * timeouts given at construction.
 */
#include "features/ai/data/AiRepository.h"

#include "core/json/JsonPage.h"
#include "core/network/ApiClient.h"

namespace morvane {

namespace {

const json::object &emptyObject()
{
    // A shared empty object, so asMap can return a reference whatever it is given.
    static const json::object empty;
    return empty;
}

// A value as an object; anything else counts as an empty one.
const json::object &asMap(const json::value *v)
{
    const json::object *o = v ? v->if_object() : nullptr;
    return o ? *o : emptyObject();
}

// The reply's "data" as an object, by the same rule.
const json::object &dataOf(const Response &reply)
{
    return asMap(json::field(asMap(&reply.body), "data"));
}

// `base` with every key of `overlay` on top; the overlay's values win.
json::object overlaid(json::object base, const json::object &overlay)
{
    // Keys only in base survive; a key present in overlay replaces base's value even when null:
    // {id:"7"} under {id:null} gives {id:null}.
    for (const auto &entry : overlay)
        base[entry.key()] = entry.value();
    return base;
}

json::value jsonText(const QString &value)
{
    return json::fromQString(value);
}

// The conversation list is its first page only.
constexpr qint64 conversationPageSize = 20;

// Built outside the coroutines: GCC 12 cannot keep braced lists of string
// literals in a coroutine frame.
ApiClient::Query pageQuery()
{
    return {{QStringLiteral("page"), QStringLiteral("1")},
            {QStringLiteral("pageSize"), QString::number(conversationPageSize)}};
}

ApiClient::Query idQuery(const QString &id)
{
    return {{QStringLiteral("id"), id}};
}

json::object requestedConversation(const QString &id)
{
    return json::object{{"conversationId", jsonText(id)}};
}

json::object sentMessage(const QString &conversationId, MessageRole::Value role, const QString &content)
{
    // Only the user message gets content, so an assistant reply without content never shows the
    // user's text.
    json::object o{{"conversationId", jsonText(conversationId)}, {"role", jsonText(MessageRole::wireValue(role))}};
    if (role == MessageRole::user)
        o["content"] = jsonText(content);
    return o;
}

json::object creationBody(qint64 questionId, const QString &title)
{
    // The scene is fixed, so each conversation created here is question help.
    return json::object{{"scene", "question_help"}, {"questionId", questionId}, {"title", jsonText(title)}};
}

RequestOptions slowPost(const QString &path, const json::object &body, int sendMs, int receiveMs)
{
    RequestOptions options;
    options.method = QStringLiteral("POST");
    options.path = path;
    options.body = json::serialize(body);
    options.sendTimeoutMs = sendMs;
    options.receiveTimeoutMs = receiveMs;
    return options;
}

json::object ttsBody(const QString &text)
{
    return json::object{{"text", jsonText(text)}};
}

RequestOptions deletion(const QString &id)
{
    RequestOptions options;
    options.method = QStringLiteral("DELETE");
    options.path = QStringLiteral("/ai/conversations");
    options.query = idQuery(id);
    return options;
}

} // namespace

// The default timeouts are AiSlowTimeouts' own initial values.
AiRepository::AiRepository(ApiClient &client)
    : AiRepository(client, AiSlowTimeouts{})
{
}

AiRepository::AiRepository(ApiClient &client, AiSlowTimeouts timeouts)
    : m_client(client)
    , m_timeouts(timeouts)
{
}

QCoro::Task<QList<AiConversation>> AiRepository::getConversations()
{
    ApiClient &client = m_client;
    const Response reply = co_await client.get(QStringLiteral("/ai/conversations"), pageQuery());
    QList<AiConversation> list;
    // The list goes through json::pageOf with the same page size, and items that are not objects
    // are skipped.
    if (const json::value *items = json::field(dataOf(reply), "list"); items && items->is_array()) {
        for (const json::value &item : json::pageOf(items->get_array(), conversationPageSize)) {
            if (item.is_object())
                list.append(AiConversation::fromJson(item.get_object()));
        }
    }
    co_return list;
}

QCoro::Task<ConversationDetail> AiRepository::getConversationDetail(QString id)
{
    ApiClient &client = m_client;
    const QString requested = id;
    const Response reply = co_await client.get(QStringLiteral("/ai/conversations/detail"), idQuery(requested));
    const json::object &data = dataOf(reply);
    ConversationDetail detail;
    // The requested id is laid under the reply's conversation, so a reply that omits
    // conversationId still parses with it.
    detail.conversation =
        AiConversation::fromJson(overlaid(requestedConversation(requested), asMap(json::field(data, "conversation"))));
    // A reply whose id is null or empty keeps the one asked for, so the chat
    // never sends to an empty conversation.
    if (detail.conversation.id.isEmpty())
        detail.conversation.id = requested;
    // Messages keep the reply's order; a missing or non-array field leaves the list empty.
    if (const json::value *messages = json::field(data, "messages"); messages && messages->is_array()) {
        for (const json::value &item : messages->get_array()) {
            if (item.is_object())
                detail.messages.append(AiMessage::fromJson(item.get_object()));
        }
    }
    co_return detail;
}

QCoro::Task<AiConversation> AiRepository::createConversation(qint64 questionId, QString title)
{
    ApiClient &client = m_client;
    const Response reply = co_await client.post(QStringLiteral("/ai/conversations"), creationBody(questionId, title));
    // The created conversation is read straight from data; no sent values are laid under it.
    co_return AiConversation::fromJson(dataOf(reply));
}

QCoro::Task<void> AiRepository::deleteConversation(QString id)
{
    ApiClient &client = m_client;
    // Nothing is read from the reply.
    co_await client.request(deletion(id));
}

QCoro::Task<AiQuota> AiRepository::getQuota()
{
    ApiClient &client = m_client;
    const Response reply = co_await client.get(QStringLiteral("/ai/quota"));
    co_return AiQuota::fromJson(dataOf(reply));
}

json::object AiRepository::messageBody(const QString &conversationId, const QString &content,
                                       std::optional<qint64> questionId, const std::optional<QString> &language,
                                       const std::optional<QString> &code)
{
    // Optional fields go in only when present: a blank language or code is left out, the language
    // is sent trimmed and the code as written, so its indentation survives.
    json::object body{{"conversationId", jsonText(conversationId)}, {"content", jsonText(content)}};
    if (questionId)
        body["questionId"] = *questionId;
    if (language && !language->trimmed().isEmpty())
        body["code_lang"] = jsonText(language->trimmed());
    if (code && !code->trimmed().isEmpty())
        body["code"] = jsonText(*code);
    return body;
}

QCoro::Task<AiMessageResponse> AiRepository::sendMessage(QString conversationId, QString content,
                                                         std::optional<qint64> questionId,
                                                         std::optional<QString> language, std::optional<QString> code)
{
    ApiClient &client = m_client;
    RequestOptions options =
        slowPost(QStringLiteral("/ai/message"), messageBody(conversationId, content, questionId, language, code),
                 m_timeouts.messageSendMs, m_timeouts.messageReceiveMs);
    // Copies of the id and content are kept to build the fallback messages after the await.
    const QString sentId = conversationId;
    const QString sentContent = content;
    const Response reply = co_await client.request(std::move(options));

    const json::object &data = dataOf(reply);
    const json::value *assistant = json::field(data, "assistantMessage");
    // The assistant's reply is read from assistantMessage, or from aiMessage when that key is
    // missing or null.
    if (!assistant || assistant->is_null())
        assistant = json::field(data, "aiMessage");
    AiMessageResponse response;
    // Each message falls back to what was sent: the user message to the sent conversation id, role
    // and content, the assistant message to the id and the assistant role.
    response.userMessage = AiMessage::fromJson(
        overlaid(sentMessage(sentId, MessageRole::user, sentContent), asMap(json::field(data, "userMessage"))));
    response.assistantMessage =
        AiMessage::fromJson(overlaid(sentMessage(sentId, MessageRole::assistant, {}), asMap(assistant)));
    co_return response;
}

QCoro::Task<QString> AiRepository::getTtsUrl(QString text)
{
    const QString trimmed = text.trimmed();
    // Blank text gives an empty address without any request.
    if (trimmed.isEmpty())
        co_return QString();
    ApiClient &client = m_client;
    RequestOptions options =
        slowPost(QStringLiteral("/ai/tts"), ttsBody(trimmed), m_timeouts.ttsSendMs, m_timeouts.ttsReceiveMs);
    const Response reply = co_await client.request(std::move(options));
    // A url that textOf does not read gives an empty string, and the address is trimmed.
    co_return json::textOf(json::field(dataOf(reply), "url")).value_or(QString()).trimmed();
}

} // namespace morvane
