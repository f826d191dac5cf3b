#pragma once

#include "core/state/AsyncValue.h"
#include "core/state/HolderKey.h"
#include "features/learning_path/data/LearningPathRepository.h"
#include "features/learning_path/presentation/providers/LearningPathNotifier.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace morvane {

using NodeBindsHolder = AsyncValue<QList<LearningPathNodeBind>>;

// The learning path is the learner's own progress: sign-out clears it, in the
// session's order. A node's bound sets are the same for everyone.
namespace learningPathHolders {
inline constexpr HolderKey repository = HolderKey::shared("learningPathRepositoryProvider");
inline constexpr HolderKey path = HolderKey::learner("learningPathProvider", 6);
inline constexpr HolderKey nodeBinds = HolderKey::shared("learningPathNodeBindsProvider");
} // namespace learningPathHolders

LearningPathRepository &learningPathRepositoryProvider();
// Loads when first read, and again when first read after a sign-out.
LearningPathNotifier &learningPathProvider();
// A node's bound sets, loaded once and kept; a failed load is tried again
// when the node is next read, so a refresh or a return to the map retries it.
NodeBindsHolder &learningPathNodeBindsProvider(qint64 nodeId);

// The learning-path holders for QML.
class LearningPathProviders : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(morvane::LearningPathNotifier *learningPathProvider READ learningPathProvider CONSTANT)
public:
    using QObject::QObject;
    static LearningPathProviders *create(QQmlEngine *, QJSEngine *);

    LearningPathNotifier *learningPathProvider() const;
    // value: [{bindId, questionSetId, requirePercent, title}]
    Q_INVOKABLE morvane::AsyncHolder *learningPathNodeBindsProvider(double nodeId) const;
};

} // namespace morvane
