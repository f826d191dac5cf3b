#include "features/news/presentation/providers/NewsNotifier.h"

#include "core/network/ApiException.h"

#include <utility>

namespace morvane {

namespace {

const std::shared_ptr<const NewsState> &initialState()
{
    static const auto state = std::make_shared<const NewsState>(NewsInitial{});
    return state;
}

const std::shared_ptr<const NewsState> &loadingState()
{
    static const auto state = std::make_shared<const NewsState>(NewsLoading{});
    return state;
}

} // namespace

NewsNotifier::NewsNotifier(NewsRepository &repository)
    : m_repository(repository)
    , m_state(this, initialState())
    , m_model(this)
{
    connect(this, &Holder::stateChanged, this, &NewsNotifier::notifyChanges);
}

void NewsNotifier::notifyChanges()
{
    const Shown now{kind(), count(), hasNext(), isLoadingMore(), message()};
    const Shown before = std::exchange(m_shown, now);
    if (now.kind != before.kind)
        emit kindChanged();
    if (now.count != before.count || now.hasNext != before.hasNext)
        emit pagingChanged();
    if (now.isLoadingMore != before.isLoadingMore)
        emit isLoadingMoreChanged();
    if (now.message != before.message)
        emit messageChanged();
}

void NewsNotifier::build()
{
    m_model.reset({});
    m_state.set(initialState());
    waitForReader();
}

void NewsNotifier::load()
{
    loadStarted();
    fetchFirstPage();
}

void NewsNotifier::loadMore()
{
    fetchNextPage();
}

QCoro::Task<void> NewsNotifier::fetchFirstPage()
{
    const Ticket ticket = this->ticket();
    const quint64 load = ++m_loadGeneration;
    NewsRepository &repository = m_repository;
    m_model.reset({});
    m_state.set(loadingState());

    std::optional<NewsListResponse> reply;
    std::exception_ptr error;
    try {
        reply = co_await repository.getNewsList(1);
    } catch (...) {
        error = std::current_exception();
    }
    if (!ticket || load != m_loadGeneration)
        co_return;
    if (!reply) {
        m_state.set(NewsError{errorMessage(error)});
        co_return;
    }
    m_model.reset(reply->list);
    m_state.set(NewsLoaded{std::move(reply->list), reply->total, reply->page, reply->hasNext, false});
}

QCoro::Task<void> NewsNotifier::fetchNextPage()
{
    const NewsLoaded *current = loaded();
    if (!current || !current->hasNext || current->isLoadingMore)
        co_return;
    const Ticket ticket = this->ticket();
    const quint64 load = m_loadGeneration;
    NewsRepository &repository = m_repository;
    const qint64 next = current->page + 1;
    m_state.set(current->copyWith(true));

    std::optional<NewsListResponse> reply;
    try {
        reply = co_await repository.getNewsList(next);
    } catch (...) {
        // Silent: the list stays and scrolling to the end tries again.
    }
    if (!ticket || load != m_loadGeneration)
        co_return;
    const NewsLoaded *now = loaded();
    if (!now)
        co_return;
    if (!reply) {
        m_state.set(now->copyWith(false));
        co_return;
    }
    QList<NewsItem> list = now->list;
    list.append(reply->list);
    m_model.append(reply->list);
    m_state.set(now->copyWith(
        false, {.list = std::move(list), .total = reply->total, .page = reply->page, .hasNext = reply->hasNext}));
}

int NewsNotifier::count() const
{
    const NewsLoaded *current = loaded();
    return current ? int(current->list.size()) : 0;
}

bool NewsNotifier::hasNext() const
{
    const NewsLoaded *current = loaded();
    return current && current->hasNext;
}

bool NewsNotifier::isLoadingMore() const
{
    const NewsLoaded *current = loaded();
    return current && current->isLoadingMore;
}

QString NewsNotifier::message() const
{
    const auto *error = std::get_if<NewsError>(&m_state.get());
    return error ? error->message : QString();
}

} // namespace morvane
