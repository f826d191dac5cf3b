/*
 * Reads each configuration document with one GET through the shared client. The reply's `data`
 * goes to the matching model's parser, except for the two text-like documents, which are unwrapped
 * here. A body that is no object throws out of every call, and so does any client failure.
 */
#include "features/preferences/data/ConfigRepository.h"

namespace morvane {

namespace {

// `data` of a reply whose body must be an object; none when absent.
const json::value *dataOf(const Response &response)
{
    return json::field(json::requireObject(response.body, "reply"), "data");
}

// As dataOf, where a `data` that is there must be an object too.
const json::object *objectDataOf(const Response &response)
{
    const json::value *data = dataOf(response);
    // A null `data` counts as absent, so callers get their empty result rather than a type error.
    if (!data || data->is_null())
        return nullptr;
    return &json::requireObject(*data, "data");
}

} // namespace

ConfigRepository::ConfigRepository(ApiClient &client)
    : m_client(client)
{
}

QCoro::Task<LastVersionConfig> ConfigRepository::getLastVersion()
{
    // The client reference is copied into the coroutine frame before the first suspension, so
    // nothing after the await reads through `this`.
    ApiClient &client = m_client;
    const Response response = co_await client.get(QStringLiteral("/config/lastversion"));
    // The parser gets the raw `data`, absent or null included, and falls back to its defaults
    // itself.
    co_return LastVersionConfig::fromJson(dataOf(response));
}

QCoro::Task<QString> ConfigRepository::getWechatKefuQrcode()
{
    ApiClient &client = m_client;
    const Response response = co_await client.get(QStringLiteral("/config/wechat_kefu_qrcode"));
    const json::object *data = objectDataOf(response);
    // A missing document, a null one and a missing imageUrl all give an empty string.
    co_return data ? json::optionalString(*data, "imageUrl").value_or(QString()).trimmed() : QString();
}

QCoro::Task<QStringList> ConfigRepository::getAiQuickQuestions()
{
    ApiClient &client = m_client;
    const Response response = co_await client.get(QStringLiteral("/config/ai_quick_questions"));
    const json::object *data = objectDataOf(response);
    // Texts of blanks stay; only empty ones go.
    co_return data ? MembershipContent::stringList(json::field(*data, "questions")) : QStringList();
}

QCoro::Task<MembershipPrice> ConfigRepository::getMembershipPrice()
{
    ApiClient &client = m_client;
    const Response response = co_await client.get(QStringLiteral("/config/membershipprice"));
    co_return MembershipPrice::fromJson(dataOf(response));
}

QCoro::Task<MembershipContent> ConfigRepository::getMembershipContent()
{
    ApiClient &client = m_client;
    const Response response = co_await client.get(QStringLiteral("/config/membershipcontent"));
    co_return MembershipContent::fromJson(dataOf(response));
}

} // namespace morvane
