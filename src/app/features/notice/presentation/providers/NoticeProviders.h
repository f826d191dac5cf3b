#pragma once

#include "core/state/HolderKey.h"
#include "features/notice/data/NoticeRepository.h"
#include "features/notice/presentation/providers/NoticeNotifier.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace morvane {

// The notices are one learner's: sign-out clears them.
namespace noticeHolders {
inline constexpr HolderKey repository = HolderKey::shared("noticeRepositoryProvider");
inline constexpr HolderKey list = HolderKey::learner("noticeProvider");
} // namespace noticeHolders

NoticeRepository &noticeRepositoryProvider();
// Loads when first read, and again when first read after a sign-out.
NoticeNotifier &noticeProvider();
// The bell's count changed: a list already loaded loads again; none is started.
void refreshLoadedNotices();

// The notice holders for QML.
class NoticeProviders : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(morvane::NoticeNotifier *noticeProvider READ noticeProvider CONSTANT)
public:
    using QObject::QObject;
    static NoticeProviders *create(QQmlEngine *, QJSEngine *);

    NoticeNotifier *noticeProvider() const;
};

} // namespace morvane
