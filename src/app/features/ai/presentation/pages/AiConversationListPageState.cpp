/*
 * Backs the conversation list page. It loads the shared conversation list and the quota after the
 * first frame, then keeps the quota fresh. A state change in the list, the quota or sign-in
 * schedules one quota refresh per turn of the event loop; that refresh runs only while the page
 * can show, and at most once per quotaRefreshIntervalMs. Pull to refresh reloads the list and then
 * the quota, with refreshing true in between.
 */
#include "features/ai/presentation/pages/AiConversationListPageState.h"

#include "core/messages/MessageService.h"
#include "features/auth/presentation/providers/AuthProviders.h"

#include <QTimer>

namespace morvane {

AiConversationListPageState::AiConversationListPageState(QObject *parent)
    : QObject(parent)
    , m_list(&conversationListProvider())
    , m_quota(&aiQuotaProvider())
{
    // The throttle measures time from this start unless a test time is set.
    m_clock.start();
    // Whatever the page shows anew asks for a quota refresh, throttled.
    const auto changed = [this] {
        if (authProvider().kind() == AuthNotifier::Authenticated)
            scheduleQuotaRefresh();
    };
    connect(m_list, &Holder::stateChanged, this, changed);
    connect(m_quota, &Holder::stateChanged, this, changed);
    connect(&authProvider(), &Holder::stateChanged, this, changed);
    // After the first frame.
    QTimer::singleShot(0, this, [this] {
        // loadData forces the quota load, so the first refresh ignores the interval.
        if (m_open)
            loadData();
    });
}

void AiConversationListPageState::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}

void AiConversationListPageState::setTestNowMs(qint64 ms)
{
    m_testNowMs = ms;
    emit testNowMsChanged();
}

qint64 AiConversationListPageState::monotonicMs() const
{
    return m_testNowMs >= 0 ? m_testNowMs : m_clock.elapsed();
}

void AiConversationListPageState::loadData()
{
    m_list->load();
    refreshQuota(true);
}

void AiConversationListPageState::refreshQuota(bool force)
{
    const qint64 now = monotonicMs();
    // The quota's own stateChanged schedules another refresh after each load, and this check is
    // what stops that from looping. After a refresh at 1000 ms, a call at 1000 + interval - 1
    // returns, and a call at 1000 + interval loads.
    if (!force && m_lastQuotaRefreshAt && now - *m_lastQuotaRefreshAt < quotaRefreshIntervalMs)
        return;
    // The time is recorded before the load, so a failed load still counts against the interval.
    m_lastQuotaRefreshAt = now;
    m_quota->load();
}

void AiConversationListPageState::scheduleQuotaRefresh()
{
    // Several changes in one turn of the event loop collapse into one refresh.
    if (m_refreshScheduled)
        return;
    m_refreshScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshScheduled = false;
        if (canShow())
            refreshQuota(false);
    });
}

void AiConversationListPageState::pullRefresh()
{
    refreshBoth();
}

QCoro::Task<void> AiConversationListPageState::refreshBoth()
{
    // A pull while another is running is dropped, and refreshing stays true until the first one
    // finishes.
    if (m_refreshing)
        co_return;
    QPointer<AiConversationListPageState> self(this);
    QPointer<ConversationListNotifier> list(m_list);
    QPointer<AiQuotaNotifier> quota(m_quota);
    m_refreshing = true;
    emit refreshingChanged();
    // The quota reloads only after the list has finished loading.
    co_await list->loadConversations();
    if (quota)
        co_await quota->loadQuota();
    if (!self)
        co_return;
    m_refreshing = false;
    emit refreshingChanged();
}

void AiConversationListPageState::deleteConversation(const QString &id)
{
    remove(id);
}

QCoro::Task<void> AiConversationListPageState::remove(QString id)
{
    QPointer<AiConversationListPageState> self(this);
    const bool removed = co_await m_list->deleteConversation(id);
    // The toast appears only if the page still exists and can show.
    if (!self || !self->canShow())
        co_return;
    if (removed)
        MessageService::instance().showSuccess(QStringLiteral("删除成功"));
    else
        MessageService::instance().showError(QStringLiteral("删除失败"));
}

QString AiConversationListPageState::formatTime(const QString &isoTime) const
{
    const QDateTime time = QDateTime::fromString(isoTime, Qt::ISODateWithMs);
    // Here the test time is read as epoch milliseconds, while monotonicMs reads the same value as
    // elapsed time.
    const QDateTime now = m_testNowMs >= 0 ? QDateTime::fromMSecsSinceEpoch(m_testNowMs) : QDateTime::currentDateTime();
    return formatTime(time, now);
}

QString AiConversationListPageState::formatTime(const QDateTime &time, const QDateTime &now)
{
    if (!time.isValid())
        return QString();
    // A time ahead of this device's clock reads as just now.
    const qint64 elapsed = std::max<qint64>(0, time.msecsTo(now));
    // Days are whole and truncated: 23 h 59 min still counts as today, 47 h reads as yesterday,
    // and 6 days 23 h reads as 6 days ago.
    const qint64 days = elapsed / 86400000;
    if (days < 1) {
        const qint64 hours = elapsed / 3600000;
        // Under an hour gives minutes, down to 0 for under 60 s; 90 minutes gives 1 hour.
        return hours != 0 ? QStringLiteral("%1 小时前").arg(hours) : QStringLiteral("%1 分钟前").arg(elapsed / 60000);
    }
    if (days == 1)
        return QStringLiteral("昨天");
    if (days < 7)
        return QStringLiteral("%1 天前").arg(days);
    // A week or more shows the time's own month/day, with no year and no zero padding.
    return QStringLiteral("%1/%2").arg(time.date().month()).arg(time.date().day());
}

} // namespace morvane
