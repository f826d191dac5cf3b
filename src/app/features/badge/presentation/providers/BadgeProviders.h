#pragma once

#include "core/state/AsyncValue.h"
#include "core/state/HolderKey.h"
#include "core/state/LoadNotifier.h"
#include "features/badge/data/BadgeRepository.h"
#include "features/badge/presentation/providers/BadgeListModel.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace morvane {

namespace badgeHolders {
inline constexpr HolderKey repository = HolderKey::shared("badgeRepositoryProvider");
// Fifth of the session's own sign-out list.
inline constexpr HolderKey wall = HolderKey::learner("badgeWallProvider", 4);
// One learner's badges too: sign-out clears them with the rest.
inline constexpr HolderKey owned = HolderKey::learner("ownedBadgesProvider");
} // namespace badgeHolders

// The badge wall's state, the counts; its only writer. The badges are the
// model's.
class BadgeWallNotifier : public morvane::LoadNotifier
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    Q_PROPERTY(int total READ total NOTIFY stateChanged)
    Q_PROPERTY(int owned READ owned NOTIFY stateChanged)
    Q_PROPERTY(morvane::BadgeListModel *model READ model CONSTANT)
public:
    explicit BadgeWallNotifier(BadgeRepository &repository);

    const Loadable<BadgeStats> &state() const { return m_state.get(); }
    // The badges, then the counts; never fails towards its caller.
    Q_INVOKABLE void load();
    QCoro::Task<void> loadAsync();

    Kind kind() const override { return m_state.kind(); }
    QString message() const override { return m_state.message(); }
    int total() const { return m_state.payload() ? int(m_state.payload()->total) : 0; }
    int owned() const { return m_state.payload() ? int(m_state.payload()->owned) : 0; }
    BadgeListModel *model() { return &m_model; }

protected:
    void build() override;
    void startLoad() override { load(); }

private:
    BadgeRepository &m_repository;
    LoadCell<BadgeStats> m_state;
    BadgeListModel m_model;
};

BadgeRepository &badgeRepositoryProvider();
// Loads when first read; sign-out rebuilds it, and the next read loads again.
BadgeWallNotifier &badgeWallProvider();
AsyncValue<QList<Badge>> &ownedBadgesProvider();

// The badge holders for QML.
class BadgeProviders : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(morvane::BadgeWallNotifier *badgeWallProvider READ badgeWallProvider CONSTANT)
public:
    using QObject::QObject;
    static BadgeProviders *create(QQmlEngine *, QJSEngine *);

    BadgeWallNotifier *badgeWallProvider() const;
};

} // namespace morvane
