/*
 * Exposes the store's repository and the QML singleton whose helpers pass straight to the shared
 * money and picture-address functions.
 */
#include "features/store/presentation/providers/StoreProviders.h"

#include "core/state/QmlAccess.h"
#include "core/state/RepositoryHolder.h"

namespace morvane {

StoreRepository &storeRepositoryProvider()
{
    return readRepository<StoreRepository>(storeHolders::repository);
}

StoreProviders *StoreProviders::create(QQmlEngine *, QJSEngine *)
{
    return appSingleton<StoreProviders>();
}

QString StoreProviders::formatMoney(double value) const
{
    return morvane::formatMoney(value);
}

QString StoreProviders::resolveStoreImageUrl(const QString &value) const
{
    // A missing picture address reaches QML as an empty string, not undefined.
    return morvane::resolveStoreImageUrl(value).value_or(QString());
}

} // namespace morvane
