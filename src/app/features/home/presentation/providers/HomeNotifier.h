#pragma once

#include "core/state/LoadNotifier.h"
#include "features/home/data/HomeRepository.h"
#include "features/home/domain/HomeState.h"
#include "features/home/presentation/providers/HomeListModel.h"
#include "features/qset/data/QSetRepository.h"

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcHomeProvider)

namespace morvane {

// The dashboard's state; its only writer. Each build belongs to the user
// signed in at that moment: a change of user rebuilds it, and what the
// previous build still had on its way lands nowhere.
class HomeNotifier : public morvane::LoadNotifier
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY unreadCountChanged)
    // A UserSummary, or null without one.
    Q_PROPERTY(QVariant userSummary READ userSummaryValue NOTIFY userSummaryChanged)
    Q_PROPERTY(bool hasUserSummary READ hasUserSummary NOTIFY userSummaryChanged)
    // bannerId, title, imageUrl
    Q_PROPERTY(morvane::HomeListModel *banners READ banners CONSTANT)
    // qsetId, title, thumbnail, visibleScope, icon
    Q_PROPERTY(morvane::HomeListModel *qsets READ qsets CONSTANT)
    // articleId, title, coverUrl
    Q_PROPERTY(morvane::HomeListModel *articles READ articles CONSTANT)
public:
    using UserSource = std::function<std::optional<User>()>;

    HomeNotifier(HomeRepository &homeRepository, QSetRepository &qsetRepository, UserSource user);

    const HomeState &state() const { return m_state.get(); }
    const HomeLoaded *loaded() const { return std::get_if<HomeLoaded>(&m_state.get()); }
    const std::optional<User> &user() const { return m_user; }

    Q_INVOKABLE void loadHomeData();
    // Pull-to-refresh: completes when the refresh does.
    Q_INVOKABLE QCoro::QmlTask refresh();
    Q_INVOKABLE void markCurrentLearningQSet(qint64 qsetId);

    QCoro::Task<void> loadHomeDataAsync();
    QCoro::Task<void> refreshAsync();
    // The icon of a set card without a picture, from its title in lower
    // case: the first of algorithm, data structure, python, java it holds.
    static QString getIconForQSet(const QString &title);
    std::optional<UserSummary> buildUserSummary(qint64 unreadCount, qint64 streakDays, qint64 todaySolved) const;

    Kind kind() const override { return Kind(m_state->index()); }
    int unreadCount() const;
    QVariant userSummaryValue() const;
    bool hasUserSummary() const;
    HomeListModel *banners() { return &m_banners; }
    HomeListModel *qsets() { return &m_qsets; }
    HomeListModel *articles() { return &m_articles; }

signals:
    void unreadCountChanged();
    void userSummaryChanged();

protected:
    void build() override;
    void startLoad() override { loadHomeData(); }

private:
    // Steps 2 to 4 of a load: the five sources at once. Throws what the set
    // load threw; none when this build has been replaced meanwhile.
    QCoro::Task<std::optional<HomeLoaded>> fetchAll();
    void setState(HomeState next);
    void fillModels();

    HomeRepository &m_homeRepository;
    QSetRepository &m_qsetRepository;
    UserSource m_userSource;
    std::optional<User> m_user;
    StateCell<HomeState> m_state;
    HomeListModel m_banners;
    HomeListModel m_qsets;
    HomeListModel m_articles;
};

} // namespace morvane
