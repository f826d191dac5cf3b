/*
 * Loads the learner's orders into the list model on demand. loadOrders raises loading and clears
 * any old error, then runs a detached coroutine that awaits the repository. A QPointer and a
 * LatestCall id let a reply be dropped when the page is gone or a newer load has begun. Loading
 * ends on success and on failure alike.
 */
#include "features/store/presentation/pages/StoreOrdersPageState.h"

#include "features/store/presentation/providers/StoreProviders.h"

#include <QPointer>

namespace morvane {

StoreOrdersPageState::StoreOrdersPageState(QObject *parent)
    : QObject(parent)
    , m_repository(storeRepositoryProvider())
{
}

void StoreOrdersPageState::loadOrders()
{
    // The id is taken before anything else, so a reply from any earlier load still in flight is
    // already stale when it returns.
    const LatestCall::Id call = m_calls.begin();
    if (!m_loading) {
        m_loading = true;
        emit loadingChanged();
    }
    if (!m_error.isEmpty()) {
        m_error.clear();
        emit errorChanged();
    }
    [](QPointer<StoreOrdersPageState> page, StoreRepository &source, LatestCall::Id made) -> QCoro::Task<void> {
        QString failure;
        StoreOrderListResponse reply;
        try {
            reply = co_await source.getOrders();
        } catch (...) {
            failure = storeFailureMessage(std::current_exception(), QStringLiteral("加载订单失败"));
        }
        // Stale or orphaned replies return before touching any member, so loading stays raised for
        // the newer load.
        if (!page || !page->m_calls.isLatest(made))
            co_return;
        if (failure.isEmpty()) {
            page->m_orders.reset(reply.list);
            page->m_count = int(reply.list.size());
        } else {
            // A failed load shows no stale orders.
            page->m_orders.reset({});
            page->m_count = 0;
            page->m_error = failure;
            emit page->errorChanged();
        }
        emit page->ordersChanged();
        page->m_loading = false;
        emit page->loadingChanged();
    }(QPointer<StoreOrdersPageState>(this), m_repository, call);
}

} // namespace morvane
