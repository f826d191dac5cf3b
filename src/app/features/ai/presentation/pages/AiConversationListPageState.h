#pragma once

#include "features/ai/presentation/providers/AiProviders.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace morvane {

// The conversation list page: the list and today's quota, refreshed on
// opening, by pulling, and at most once every 8 s while the page shows
// anything new; deleting a conversation.
class AiConversationListPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(morvane::ConversationListNotifier *list READ list CONSTANT)
    Q_PROPERTY(morvane::AiQuotaNotifier *quota READ quota CONSTANT)
    // Set by the page: true while it is the visible top page.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    // Tests fix the clock: the wall time in ms (relative times) that also
    // drives the throttle; negative: the real clocks.
    Q_PROPERTY(qint64 testNowMs READ testNowMs WRITE setTestNowMs NOTIFY testNowMsChanged)
public:
    static constexpr qint64 quotaRefreshIntervalMs = 8000;

    explicit AiConversationListPageState(QObject *parent = nullptr);

    ConversationListNotifier *list() const { return m_list; }
    AiQuotaNotifier *quota() const { return m_quota; }
    bool active() const { return m_active; }
    void setActive(bool active);
    bool refreshing() const { return m_refreshing; }
    qint64 testNowMs() const { return m_testNowMs; }
    void setTestNowMs(qint64 ms);

    // The list and a quota refresh that is not throttled.
    Q_INVOKABLE void loadData();
    Q_INVOKABLE void refreshQuota(bool force = false);
    // One throttled refresh after the current frame.
    Q_INVOKABLE void scheduleQuotaRefresh();
    // Pull-to-refresh: the list, then the quota, neither throttled.
    Q_INVOKABLE void pullRefresh();
    QCoro::Task<void> refreshBoth();
    // The learner said yes in the delete dialog.
    Q_INVOKABLE void deleteConversation(const QString &id);
    QCoro::Task<void> remove(QString id);
    Q_INVOKABLE void close() { m_open = false; }

    // "<h> 小时前", "<m> 分钟前", "昨天", "<d> 天前" or "<month>/<day>" of
    // the time as the service wrote it (ISO text).
    Q_INVOKABLE QString formatTime(const QString &isoTime) const;
    static QString formatTime(const QDateTime &time, const QDateTime &now);

signals:
    void activeChanged();
    void refreshingChanged();
    void testNowMsChanged();

private:
    bool canShow() const { return m_open && m_active; }
    qint64 monotonicMs() const;

    QPointer<ConversationListNotifier> m_list;
    QPointer<AiQuotaNotifier> m_quota;
    bool m_active = true;
    bool m_open = true;
    bool m_refreshing = false;
    bool m_refreshScheduled = false;
    std::optional<qint64> m_lastQuotaRefreshAt;
    qint64 m_testNowMs = -1;
    QElapsedTimer m_clock;
};

} // namespace morvane
