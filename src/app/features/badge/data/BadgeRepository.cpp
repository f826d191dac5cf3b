/*
 * Fetches badge data through the ApiClient and turns the replies into Badge and BadgeStats values.
 * Both list endpoints share getList, which awaits a GET and hands the reply's data to
 * parseBadgeList, while stats and detail parse their own replies. Nothing here catches an
 * exception, so request and parse failures surface at the caller's co_await.
 */
#include "features/badge/data/BadgeRepository.h"

#include "core/network/ApiClient.h"

namespace morvane {

BadgeRepository::BadgeRepository(ApiClient &client)
    : m_client(client)
{
}

QList<Badge> BadgeRepository::parseBadgeList(const json::value &data)
{
    // By default the data itself is taken as the list.
    const json::value *items = &data;
    if (const json::object *o = data.if_object()) {
        // An object holding none of the keys yields no badges rather than being read as the list
        // itself.
        items = nullptr;
        for (const auto key : {"list", "items", "records"}) {
            const json::value *found = json::field(*o, key);
            // Keys are tried in order and the first one that is present and not null wins:
            // {"list": null, "items": [...]} uses items.
            if (found && !found->is_null()) {
                items = found;
                break;
            }
        }
    }
    QList<Badge> badges;
    if (!items || !items->is_array())
        return badges;
    for (const json::value &element : items->get_array())
        badges.append(Badge::fromJson(element));
    return badges;
}

QCoro::Task<QList<Badge>> BadgeRepository::getList(QString path)
{
    ApiClient &client = m_client;
    const Response reply = co_await client.get(path);
    co_return parseBadgeList(reply.data());
}

QCoro::Task<QList<Badge>> BadgeRepository::getMyBadges()
{
    // Named: GCC 12 destroys a temporary passed to a coroutine twice.
    QString path = QStringLiteral("/badge/my");
    return getList(std::move(path));
}

QCoro::Task<QList<Badge>> BadgeRepository::getOwnedBadges()
{
    QString path = QStringLiteral("/badge/owned");
    return getList(std::move(path));
}

QCoro::Task<BadgeStats> BadgeRepository::getStats()
{
    ApiClient &client = m_client;
    const Response reply = co_await client.get(QStringLiteral("/badge/stats"));
    // The counts come from the "data" member of the reply's data; when that member is absent the
    // empty object gives zero for both.
    co_return BadgeStats::fromJson(json::objectOrEmpty(reply.data(), "data"));
}

QCoro::Task<std::optional<Badge>> BadgeRepository::getBadgeDetail(QString code)
{
    ApiClient &client = m_client;
    // The badge's code travels as the query parameter "code".
    ApiClient::Query query{{QStringLiteral("code"), code}};
    const Response reply = co_await client.get(QStringLiteral("/badge/detail"), std::move(query));
    const json::value &data = reply.data();
    // A reply whose data is no object, such as null, becomes no badge instead of an error.
    if (!data.is_object())
        co_return std::nullopt;
    co_return Badge::fromJson(data);
}

} // namespace morvane
