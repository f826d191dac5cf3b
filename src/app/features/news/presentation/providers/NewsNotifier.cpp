/*
 * Supplies the paged-list base with news pages. Each request fetches one page from the repository,
 * gives its articles to the owned model through resetOrAppend, and reports the page, hasNext and
 * total back to the base.
 */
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
    co_return PageReply{reply.page, reply.hasNext, reply.total, resetOrAppend(rows, std::move(reply.list))};
}

} // namespace morvane
