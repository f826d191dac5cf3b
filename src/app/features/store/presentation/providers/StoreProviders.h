#pragma once

#include "core/state/HolderKey.h"
#include "features/store/data/StoreRepository.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace morvane {

// The store keeps its data in its pages; the repository holds nobody's data.
namespace storeHolders {
inline constexpr HolderKey repository = HolderKey::shared("storeRepositoryProvider");
} // namespace storeHolders

StoreRepository &storeRepositoryProvider();

// The store's helpers for QML.
class StoreProviders : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    static StoreProviders *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE QString formatMoney(double value) const;
    // Empty when there is no picture.
    Q_INVOKABLE QString resolveStoreImageUrl(const QString &value) const;
};

} // namespace morvane
