#pragma once

#include "core/state/AsyncValue.h"
#include "core/state/HolderKey.h"
#include "features/home/data/HomeRepository.h"
#include "features/home/presentation/providers/HomeNotifier.h"
#include "features/qset/data/QSetRepository.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace morvane {

namespace homeHolders {
inline constexpr HolderKey repository = HolderKey::shared("homeRepositoryProvider");
inline constexpr HolderKey qsetRepository = HolderKey::shared("homeQSetRepositoryProvider");
inline constexpr HolderKey home = HolderKey::learner("homeProvider");
inline constexpr HolderKey homeData = HolderKey::shared("homeDataProvider");
inline constexpr HolderKey unreadCount = HolderKey::shared("unreadCountProvider");
} // namespace homeHolders

HomeRepository &homeRepositoryProvider();
// A set repository of the dashboard's own, on the same shared client.
QSetRepository &homeQSetRepositoryProvider();
// Rebuilt on every change of the current user; a build loads when it is
// first read (or when its page asks), so a sign-out nobody watches loads nothing.
HomeNotifier &homeProvider();
// The loaded payload, none in every other state.
Derived<std::optional<HomePayload>> &homeDataProvider();
// The loaded unread count, 0 in every other state.
Derived<int> &unreadCountProvider();

// The home holders for QML.
class HomeProviders : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(morvane::HomeNotifier *homeProvider READ homeProvider CONSTANT)
public:
    using QObject::QObject;
    static HomeProviders *create(QQmlEngine *, QJSEngine *);

    HomeNotifier *homeProvider() const;
};

} // namespace morvane
