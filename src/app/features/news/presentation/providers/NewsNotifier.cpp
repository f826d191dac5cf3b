#include "features/news/presentation/providers/NewsNotifier.h"

namespace morvane {

NewsNotifier::NewsNotifier(NewsRepository &repository)
    : PagedListNotifier(m_model)
    , m_repository(repository)
    , m_model(this)
{
}

QCoro::Task<PagedListNotifier::PageReply> NewsNotifier::requestPage(qint64 page)
{
    NewsRepository &repository = m_repository;
    NewsListModel &rows = m_model;
    NewsListResponse reply = co_await repository.getNewsList(page);
    co_return PageReply{reply.page, reply.hasNext, reply.total, [&rows, list = std::move(reply.list)](bool first) {
                            if (first)
                                rows.reset(list);
                            else
                                rows.append(list);
                        }};
}

} // namespace morvane
