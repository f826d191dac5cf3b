#pragma once

#include "core/router/AppRouter.h"
#include "features/badge/presentation/providers/BadgeListModel.h"
#include "features/home/data/models/HomeModels.h"
#include "features/home/presentation/providers/HomeNotifier.h"
#include "features/qset/data/QSetRepository.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace morvane {

// The logic of the open home page: resume learning, banner taps, the main
// destinations and the recent badges it shows. Once the page has closed,
// late replies store nothing, open nothing and show nothing.
class HomePageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The app's router unless a test gives its own.
    Q_PROPERTY(morvane::AppRouter *router READ router WRITE setRouter NOTIFY routerChanged)
    Q_PROPERTY(morvane::HomeNotifier *home READ home CONSTANT)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)
    // "继续学习" runs one at a time: a press while it runs does nothing.
    Q_PROPERTY(bool resuming READ resuming NOTIFY resumingChanged)
    // The first five owned badges while signed in and loaded; empty otherwise.
    Q_PROPERTY(morvane::BadgeListModel *recentBadges READ recentBadges CONSTANT)
public:
    static constexpr int messageMs = 4000;
    static constexpr int joinedPageSize = 50;
    static constexpr int joinedPages = 5;

    explicit HomePageState(QObject *parent = nullptr);
    ~HomePageState() override;

    AppRouter *router() const;
    void setRouter(AppRouter *router);
    HomeNotifier *home() const;
    int selectedIndex() const { return m_selectedIndex; }
    bool signedIn() const { return m_signedIn; }
    bool resuming() const { return m_resuming; }
    BadgeListModel *recentBadges() { return &m_recentBadges; }

    // The page has closed.
    Q_INVOKABLE void close();

    // "继续学习".
    Q_INVOKABLE void onResumeLearning();
    QCoro::Task<void> resumeLearning();
    Q_INVOKABLE void onBannerTap(int index);
    void onBannerTap(const HomeBanner &banner);
    Q_INVOKABLE void onNavDestinationSelected(int index);
    Q_INVOKABLE void openNotices();

    static QCoro::Task<std::optional<qint64>> loadCurrentLearningQsetId();
    static QCoro::Task<void> saveCurrentLearningQsetId(qint64 qsetId);
    // The first joined, current and unfinished set.
    static std::optional<QSet> findCurrentInProgressQSet(const QList<QSet> &qsets);
    // The first joined, started and unfinished set; a joined, current,
    // unfinished one goes before it.
    static std::optional<QSet> findInProgressQSet(const QList<QSet> &qsets);
    // Up to five pages of joined sets.
    static QCoro::Task<std::optional<QSet>> loadInProgressQSetFromJoined(QSetRepository &repository);
    static bool isUnfinished(const QSet &qset);
    static bool isStarted(const QSet &qset);
    static std::optional<qint64> resolveBannerArticleId(const HomeBanner &banner);

signals:
    void routerChanged();
    void selectedIndexChanged();
    void signedInChanged();
    void resumingChanged();

private:
    void followUser();
    void fillRecentBadges();
    void setResuming(bool resuming);

    bool m_open = true;
    int m_selectedIndex = 0;
    bool m_signedIn = false;
    bool m_resuming = false;
    QPointer<AppRouter> m_router;
    BadgeListModel m_recentBadges{5};
    QMetaObject::Connection m_ownedConnection;
};

} // namespace morvane
