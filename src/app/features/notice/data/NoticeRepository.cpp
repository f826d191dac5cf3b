/*
 * Calls the "/sysnotice" endpoints through the ApiClient: the first list page, one notice's
 * detail, and the read mark. List and detail replies are unwrapped from the envelope's data and
 * parsed with NoticeItem::fromJson. readList is static and needs no client.
 */
#include "features/notice/data/NoticeRepository.h"

#include "core/json/JsonPage.h"
#include "core/network/ApiClient.h"

namespace morvane {

NoticeRepository::NoticeRepository(ApiClient &client)
    : m_client(client)
{
}

QList<NoticeItem> NoticeRepository::readList(const json::value &body)
{
    json::requireObject(body, "body");
    const json::object *data = json::envelopeData(body).if_object();
    // Data that is not an object, or that has no "list" array, yields an empty list rather than an
    // error.
    if (!data)
        return {};
    const json::array *all = json::optionalArray(*data, "list");
    if (!all)
        return {};
    // Only the first page is ever asked for.
    const auto list = json::pageOf(*all, pageSize);
    QList<NoticeItem> items;
    items.reserve(qsizetype(list.size()));
    for (const json::value &element : list)
        items.append(NoticeItem::fromJson(element));
    return items;
}

QCoro::Task<QList<NoticeItem>> NoticeRepository::getNoticeList()
{
    ApiClient &client = m_client;
    ApiClient::Query query{{QStringLiteral("page"), QStringLiteral("1")},
                           {QStringLiteral("pageSize"), QString::number(pageSize)}};
    const Response reply = co_await client.get(QStringLiteral("/sysnotice/list"), std::move(query));
    co_return readList(reply.body);
}

QCoro::Task<std::optional<NoticeItem>> NoticeRepository::getNoticeDetail(qint64 id)
{
    ApiClient &client = m_client;
    ApiClient::Query query{{QStringLiteral("id"), QString::number(id)}};
    const Response reply = co_await client.get(QStringLiteral("/sysnotice/detail"), std::move(query));
    json::requireObject(reply.body, "body");
    const json::value &data = json::envelopeData(reply.body);
    // Data that is not an object, null included, gives none instead of throwing.
    if (!data.is_object())
        co_return std::nullopt;
    co_return NoticeItem::fromJson(data);
}

QCoro::Task<void> NoticeRepository::markRead(qint64 id)
{
    ApiClient &client = m_client;
    ApiClient::Query query{{QStringLiteral("id"), QString::number(id)}};
    // The reply is awaited so that a failed request reaches the caller.
    co_await client.postQuery(QStringLiteral("/sysnotice/read"), std::move(query));
}

} // namespace morvane
