/*
 * Handles a tap on a notice. Its id goes into m_marking, and a detached coroutine marks it read
 * through the shared notice notifier. After that await, the coroutine ends if the page object is
 * gone. Otherwise it removes the id and emits openRequested with the detail route, but only when
 * the page is active and the notifier still holds the notice.
 */
#include "features/notice/presentation/pages/NoticeListPageState.h"

#include "core/router/RouteNames.h"
#include "core/utils/Ids.h"
#include "features/notice/presentation/providers/NoticeProviders.h"

#include <QCoro/QCoroTask>
#include <QPointer>

namespace morvane {

void NoticeListPageState::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}

void NoticeListPageState::open(double number)
{
    const qint64 id = idFromQml(number);
    if (m_marking.contains(id))
        return;
    m_marking.insert(id);
    QPointer<NoticeListPageState> self(this);
    NoticeNotifier &notices = noticeProvider();
    QPointer<NoticeNotifier> list(&notices);
    // The page and the notifier are passed as QPointers by value, so after the await the coroutine
    // can tell whether either object was destroyed.
    [](QPointer<NoticeListPageState> page, QPointer<NoticeNotifier> notifier, qint64 tapped) -> QCoro::Task<void> {
        co_await notifier->markRead(tapped);
        if (!page)
            co_return;
        page->m_marking.remove(tapped);
        if (page->m_active && notifier && notifier->holds(tapped))
            emit page->openRequested(RouteNames::noticeDetail(tapped));
    }(self, list, id);
}

} // namespace morvane
