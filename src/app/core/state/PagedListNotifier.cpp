/*
 * Loads a list page by page into a model the subclass owns, and keeps the paging in a LoadCell. A
 * first page empties the rows, sets the state to loading and, on success, replaces every row
 * before storing the loaded paging. A further page marks `loadingMore` on the loaded paging and,
 * on success, appends rows. Both coroutines take a ticket and a LatestCall id before their wait
 * and drop the reply if the ticket is gone or a newer first page began. The property signals are
 * tied to the values they report through notifyOnChange.
 */
#include "core/state/PagedListNotifier.h"

#include "core/network/ApiException.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>

namespace morvane {

namespace {

// Page and total are qint64 but the QML properties are int, so values saturate instead of
// wrapping: 3'000'000'000 becomes 2'147'483'647.
int clampedInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

PagedListNotifier::PagedListNotifier(QAbstractListModel &rows)
    : m_rows(rows)
    , m_state(this)
{
    notifyOnChange([this] { return count(); }, &PagedListNotifier::countChanged);
    // Page, total and hasMore share pagingChanged, so one tuple watches all three.
    notifyOnChange([this] { return std::make_tuple(page(), total(), hasMore()); }, &PagedListNotifier::pagingChanged);
    notifyOnChange([this] { return isLoadingMore(); }, &PagedListNotifier::isLoadingMoreChanged);
    notifyOnChange([this] { return loadMoreError(); }, &PagedListNotifier::loadMoreErrorChanged);
}

int PagedListNotifier::page() const
{
    // No payload (initial, loading or failed) reads as 0.
    return paging() ? clampedInt(paging()->page) : 0;
}

int PagedListNotifier::total() const
{
    return paging() ? clampedInt(paging()->total) : 0;
}

void PagedListNotifier::build()
{
    clearRows();
    m_state.setInitial();
    waitForReader();
}

void PagedListNotifier::load()
{
    loadStarted();
    fetchFirstPage();
}

void PagedListNotifier::loadMore()
{
    fetchNextPage();
}

QString PagedListNotifier::failureText(const std::exception_ptr &error) const
{
    return errorMessage(error);
}

QCoro::Task<void> PagedListNotifier::fetchFirstPage()
{
    // Both the ticket and the id are taken before the first wait, so the checks after it see
    // whether anything changed meanwhile.
    const Ticket ticket = this->ticket();
    const LatestCall::Id load = m_load.begin();
    clearRows();
    m_state.setLoading();

    std::optional<PageReply> reply;
    std::exception_ptr error;
    try {
        reply = co_await requestPage(1);
    } catch (...) {
        error = std::current_exception();
    }
    // A stale reply, including a failure, is dropped and leaves untouched whatever the newer load
    // has shown.
    if (!ticket || !m_load.isLatest(load))
        co_return;
    if (!reply) {
        m_state.setFailed(failureText(error));
        co_return;
    }
    // The rows go in before the state becomes loaded, so count and kind agree once loaded is seen.
    // A fresh paging starts with no further page loading and no error.
    reply->show(true);
    m_state.setLoaded({reply->page, reply->total, reply->hasMore, false, {}});
}

QCoro::Task<void> PagedListNotifier::fetchNextPage()
{
    const Paging *current = paging();
    // A further page needs a loaded state with more to come and none already under way; otherwise
    // the call does nothing.
    if (!current || !current->hasMore || current->loadingMore)
        co_return;
    const Ticket ticket = this->ticket();
    // latest() rather than begin(): a further page does not bump the id, so it never makes a first
    // page stale. A first page begun meanwhile does make this reply stale.
    const LatestCall::Id load = m_load.latest();
    // For example, with page 3 loaded this asks for page 4.
    const qint64 next = current->page + 1;
    Paging loading = *current;
    loading.loadingMore = true;
    m_state.setLoaded(std::move(loading));

    std::optional<PageReply> reply;
    std::exception_ptr error;
    try {
        reply = co_await requestPage(next);
    } catch (...) {
        error = std::current_exception();
    }
    // A first page started meanwhile owns the state now.
    if (!ticket || !m_load.isLatest(load) || !paging())
        co_return;
    // The paging is read again rather than reusing `loading`, because setPaging may have changed
    // it during the wait.
    Paging after = *paging();
    after.loadingMore = false;
    if (!reply) {
        // A failed further page keeps the state loaded and its rows. Only loadMoreError carries
        // the failure.
        after.loadMoreError = errorMessage(error);
        m_state.setLoaded(std::move(after));
        co_return;
    }
    // `false`: the rows are appended after the ones shown.
    reply->show(false);
    after.page = reply->page;
    after.total = reply->total;
    after.hasMore = reply->hasMore;
    after.loadMoreError.clear();
    m_state.setLoaded(std::move(after));
}

} // namespace morvane
