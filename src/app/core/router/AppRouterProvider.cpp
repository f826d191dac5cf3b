/*
 * Gives QML the app's router through a singleton whose property returns appRouterProvider's
 * instance.
 */
#include "core/router/AppRouterProvider.h"

#include "core/state/QmlAccess.h"

namespace morvane {

RouterProviders *RouterProviders::create(QQmlEngine *, QJSEngine *)
{
    return appSingleton<RouterProviders>();
}

AppRouter *RouterProviders::appRouterProvider() const
{
    return keptByCpp(morvane::appRouterProvider());
}

} // namespace morvane
