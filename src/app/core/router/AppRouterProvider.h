#pragma once

#include "core/router/AppRouter.h"
#include "core/state/HolderKey.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace morvane {

namespace routerHolders {
inline constexpr HolderKey appRouter = HolderKey::shared("appRouterProvider");
} // namespace routerHolders

// The app's one router, created once and never rebuilt. The app defines it,
// since it is the one that feeds it the session's phase.
AppRouter &appRouterProvider();

// The router for QML.
class RouterProviders : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(morvane::AppRouter *appRouterProvider READ appRouterProvider CONSTANT)
public:
    using QObject::QObject;
    static RouterProviders *create(QQmlEngine *, QJSEngine *);

    AppRouter *appRouterProvider() const;
};

} // namespace morvane
