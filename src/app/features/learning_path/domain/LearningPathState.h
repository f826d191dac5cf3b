#pragma once

#include "features/learning_path/data/models/LearningPath.h"

#include <QList>
#include <QString>

#include <variant>

namespace morvane {

// The path shown when the service offers none.
inline const QString defaultLearningPathCode = QStringLiteral("tavlix_core");

struct LearningPathInitial
{
};
struct LearningPathLoading
{
};
struct LearningPathLoaded
{
    QList<LearningPathInfo> paths;
    QString pathCode; // of the path shown
    LearningPathMapData map;
};
struct LearningPathError
{
    QString message;
};
using LearningPathState = std::variant<LearningPathInitial, LearningPathLoading, LearningPathLoaded, LearningPathError>;

} // namespace morvane
