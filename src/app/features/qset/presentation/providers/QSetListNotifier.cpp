/*
 * Loads the set list page by page for the filter that build reads from the filter source, and puts
 * each page's sets into the model. requestPage turns the filter into a query for the page and
 * hands the list to resetOrAppend. restart invalidates the current state before starting again.
 */
#include "features/qset/presentation/providers/QSetListNotifier.h"

#include "core/network/ApiException.h"

#include <utility>

namespace morvane {

namespace {

QSetQuery queryFor(const QSetFilter &filter, qint64 page)
{
    QSetQuery query;
    query.query = filter.query;
    query.difficulty = filter.difficulty;
    query.joinedOnly = filter.joinedOnly;
    query.page = page;
    return query;
}

} // namespace

QSetListNotifier::QSetListNotifier(QSetRepository &repository, FilterSource filter)
    : PagedListNotifier(m_model)
    , m_repository(repository)
    , m_filterSource(std::move(filter))
    , m_model(this)
{
}

void QSetListNotifier::build()
{
    // A missing source or a null filter both fall back to an empty filter, so requestPage can
    // always dereference m_filter.
    m_filter = m_filterSource ? m_filterSource() : nullptr;
    if (!m_filter)
        m_filter = std::make_shared<const QSetFilter>();
    PagedListNotifier::build();
}

void QSetListNotifier::restart()
{
    invalidate();
    ensureStarted();
}

QCoro::Task<PagedListNotifier::PageReply> QSetListNotifier::requestPage(qint64 page)
{
    QSetRepository &repository = m_repository;
    QSetListModel &rows = m_model;
    const QSetQuery query = queryFor(*m_filter, page);
    QSetListResponse reply = co_await repository.getQSets(query);
    co_return PageReply{reply.page, reply.hasNext, reply.total, resetOrAppend(rows, std::move(reply.list))};
}

void QSetListNotifier::markCurrentLearning(qint64 setId)
{
    if (kind() == Loaded)
        m_model.setCurrent(setId);
}

QString QSetListNotifier::extractErrorMessage(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        // One known payload error is matched by its text and given its own message; every other
        // failure goes through errorMessage.
        if (QString::fromUtf8(failure.what()).contains(QLatin1String("Invalid /qsets/items payload")))
            return QStringLiteral("题表题目接口返回结构异常，请确认后端 /api/v1/qsets/items 已正确映射到 items()。");
        return errorMessage(failure);
    } catch (...) {
        return errorMessage(std::current_exception());
    }
}

} // namespace morvane
