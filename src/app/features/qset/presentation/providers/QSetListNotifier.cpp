#include "features/qset/presentation/providers/QSetListNotifier.h"

#include "core/network/ApiException.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace morvane {

namespace {

const std::shared_ptr<const QSetListState> &initialState()
{
    return sharedState<QSetListState, QSetListInitial>();
}

const std::shared_ptr<const QSetListState> &loadingState()
{
    return sharedState<QSetListState, QSetListLoading>();
}

QSetQuery queryFor(const QSetFilter &filter, qint64 page)
{
    QSetQuery query;
    query.query = filter.query;
    query.difficulty = filter.difficulty;
    query.joinedOnly = filter.joinedOnly;
    query.page = page;
    return query;
}

int clampedInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

QSetListNotifier::QSetListNotifier(QSetRepository &repository, FilterSource filter)
    : m_repository(repository)
    , m_filterSource(std::move(filter))
    , m_state(this, initialState())
    , m_model(this)
{
    connect(this, &Holder::stateChanged, this, &QSetListNotifier::notifyChanges);
}

void QSetListNotifier::notifyChanges()
{
    const Shown now{kind(), total(), page(), hasNext(), isLoadingMore(), message()};
    const Shown before = std::exchange(m_shown, now);
    if (now.kind != before.kind)
        emit kindChanged();
    if (now.total != before.total || now.page != before.page || now.hasNext != before.hasNext)
        emit pagingChanged();
    if (now.isLoadingMore != before.isLoadingMore)
        emit isLoadingMoreChanged();
    if (now.message != before.message)
        emit messageChanged();
}

void QSetListNotifier::build()
{
    m_filter = m_filterSource ? m_filterSource() : nullptr;
    if (!m_filter)
        m_filter = std::make_shared<const QSetFilter>();
    m_model.reset({});
    m_state.set(initialState());
    waitForReader();
}

void QSetListNotifier::restart()
{
    invalidate();
    ensureStarted();
}

void QSetListNotifier::loadQSets()
{
    loadStarted();
    fetchFirstPage();
}

void QSetListNotifier::loadMore()
{
    fetchNextPage();
}

QCoro::Task<void> QSetListNotifier::fetchFirstPage()
{
    const Ticket ticket = this->ticket();
    const LatestCall::Id load = m_load.begin();
    const std::shared_ptr<const QSetFilter> filter = m_filter;
    QSetRepository &repository = m_repository;
    const QSetQuery query = queryFor(*filter, 1);
    m_model.reset({});
    m_state.set(loadingState());

    std::optional<QSetListResponse> reply;
    std::exception_ptr error;
    try {
        reply = co_await repository.getQSets(query);
    } catch (...) {
        error = std::current_exception();
    }
    if (!ticket || !m_load.isLatest(load))
        co_return;
    if (reply) {
        m_model.reset(reply->list);
        m_state.set(QSetListLoaded{std::move(reply->list), reply->total, reply->page, reply->hasNext, false});
    } else {
        m_state.set(QSetListError{extractErrorMessage(error)});
    }
}

QCoro::Task<void> QSetListNotifier::fetchNextPage()
{
    const QSetListLoaded *current = loaded();
    if (!current || !current->hasNext || current->isLoadingMore)
        co_return;
    const Ticket ticket = this->ticket();
    const LatestCall::Id load = m_load.latest();
    const std::shared_ptr<const QSetFilter> filter = m_filter;
    QSetRepository &repository = m_repository;
    const QSetQuery query = queryFor(*filter, current->page + 1);
    m_state.set(current->copyWith({.isLoadingMore = true}));

    std::optional<QSetListResponse> reply;
    try {
        reply = co_await repository.getQSets(query);
    } catch (...) {
        // Silent: the loaded sets stay and scrolling to the end retries.
    }
    // A refresh started meanwhile owns the state now.
    if (!ticket || !m_load.isLatest(load))
        co_return;
    const QSetListLoaded *now = loaded();
    if (!now)
        co_return;
    if (!reply) {
        m_state.set(now->copyWith({.isLoadingMore = false}));
        co_return;
    }
    QList<QSet> qsets = now->qsets;
    qsets.append(reply->list);
    m_model.append(reply->list);
    m_state.set(QSetListLoaded{std::move(qsets), reply->total, reply->page, reply->hasNext, false});
}

void QSetListNotifier::markCurrentLearning(qint64 setId)
{
    const QSetListLoaded *current = loaded();
    if (!current)
        return;
    QList<QSet> qsets;
    qsets.reserve(current->qsets.size());
    for (const QSet &qset : current->qsets)
        qsets.append(qset.copyWith({.isCurrent = qset.id() == setId}));
    m_model.setCurrent(setId);
    m_state.set(current->copyWith({.qsets = std::move(qsets)}));
}

QString QSetListNotifier::extractErrorMessage(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        if (QString::fromUtf8(failure.what()).contains(QLatin1String("Invalid /qsets/items payload")))
            return QStringLiteral("题表题目接口返回结构异常，请确认后端 /api/v1/qsets/items 已正确映射到 items()。");
        return errorMessage(failure);
    } catch (...) {
        return errorMessage(std::current_exception());
    }
}

int QSetListNotifier::total() const
{
    const QSetListLoaded *current = loaded();
    return current ? clampedInt(current->total) : 0;
}

int QSetListNotifier::page() const
{
    const QSetListLoaded *current = loaded();
    return current ? clampedInt(current->page) : 0;
}

bool QSetListNotifier::hasNext() const
{
    const QSetListLoaded *current = loaded();
    return current && current->hasNext;
}

bool QSetListNotifier::isLoadingMore() const
{
    const QSetListLoaded *current = loaded();
    return current && current->isLoadingMore;
}

QString QSetListNotifier::message() const
{
    const auto *error = std::get_if<QSetListError>(&m_state.get());
    return error ? error->message : QString();
}

} // namespace morvane
