#pragma once

#include "features/news/data/models/NewsItem.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace morvane {

class ApiClient;
struct Response;

// Articles of the service. Failures propagate; a reply body that is not a
// JSON object fails both calls.
class NewsRepository
{
public:
    explicit NewsRepository(ApiClient &client);

    QCoro::Task<NewsListResponse> getNewsList(qint64 page);
    // None when the service has no article object for the id.
    QCoro::Task<std::optional<NewsItem>> getNewsDetail(qint64 id);

private:
    ApiClient &m_client;
};

} // namespace morvane
