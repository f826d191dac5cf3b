#pragma once

#include "core/state/HolderKey.h"
#include "features/news/data/NewsRepository.h"
#include "features/news/presentation/providers/NewsNotifier.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace morvane {

// Articles are public: sign-out keeps them.
namespace newsHolders {
inline constexpr HolderKey repository = HolderKey::shared("newsRepositoryProvider");
inline constexpr HolderKey list = HolderKey::shared("newsProvider");
} // namespace newsHolders

NewsRepository &newsRepositoryProvider();
// Loads page 1 when first read.
NewsNotifier &newsProvider();

// The news holders for QML.
class NewsProviders : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(morvane::NewsNotifier *newsProvider READ newsProvider CONSTANT)
public:
    using QObject::QObject;
    static NewsProviders *create(QQmlEngine *, QJSEngine *);

    NewsNotifier *newsProvider() const;
};

} // namespace morvane
