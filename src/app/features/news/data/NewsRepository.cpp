/*
 * Fetches articles through the ApiClient with GET queries: one list page from "/lastnews" and one
 * article from "/article/detail". Each call waits for the reply, requires the body to be a JSON
 * object, takes the envelope's data and passes it to the model parsers.
 */
#include "features/news/data/NewsRepository.h"

#include "core/network/ApiClient.h"

namespace morvane {

NewsRepository::NewsRepository(ApiClient &client)
    : m_client(client)
{
}

QCoro::Task<NewsListResponse> NewsRepository::getNewsList(qint64 page)
{
    ApiClient &client = m_client;
    // The page size sent is NewsListResponse::pageSize (20), which is also the cap that fromJson
    // applies when it reads the items.
    ApiClient::Query query{{QStringLiteral("page"), QString::number(page)},
                           {QStringLiteral("pageSize"), QString::number(NewsListResponse::pageSize)}};
    const Response reply = co_await client.get(QStringLiteral("/lastnews"), std::move(query));
    json::requireObject(reply.body, "body");
    // The requested page is passed on, and the response falls back to it when the data states no
    // page.
    co_return NewsListResponse::fromJson(json::envelopeData(reply.body), page);
}

QCoro::Task<std::optional<NewsItem>> NewsRepository::getNewsDetail(qint64 id)
{
    ApiClient &client = m_client;
    ApiClient::Query query{{QStringLiteral("id"), QString::number(id)}};
    const Response reply = co_await client.get(QStringLiteral("/article/detail"), std::move(query));
    json::requireObject(reply.body, "body");
    const json::value &data = json::envelopeData(reply.body);
    if (!data.is_object())
        co_return std::nullopt;
    co_return NewsItem::fromJson(data);
}

} // namespace morvane
