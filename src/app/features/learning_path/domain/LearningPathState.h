#pragma once

#include "features/learning_path/data/models/LearningPath.h"

#include <QList>
#include <QString>

namespace morvane {

// The path shown when the service offers none.
inline const QString defaultLearningPathCode = QStringLiteral("tavlix_core");

// A loaded path but for its groups, which the groups model holds.
struct LearningPathLoaded
{
    QList<LearningPathInfo> paths;
    QString pathCode; // of the path shown
    LearningPathInfo info;
    int totalNodes = 0;
    int litNodes = 0;
    int progressPercent = 0;
};

} // namespace morvane
