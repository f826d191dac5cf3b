#pragma once

#include "features/qset/data/models/QSet.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// A card's place in the masonry grid.
struct MasonryPlacement
{
    int column = 0;
    double x = 0;
    double y = 0;
};

struct MasonryLayout
{
    QList<MasonryPlacement> placements;
    double height = 0; // of the tallest column
};

// Places each card, in order, at the foot of the shortest column (the
// leftmost of equal ones).
MasonryLayout layoutMasonry(const QList<double> &heights, int columns, double width, double spacing);

// Display rules of the set list and detail pages: the priority order, the
// difficulty labels and the grid. QML reaches them as `QSetDisplay`.
class QSetDisplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    static constexpr int notRecommendedRank = 999;

    // 0 for Python basics, 1 for C language basics, else 999.
    Q_INVOKABLE static int priorityRank(const QString &title);
    Q_INVOKABLE static bool isPriorityRecommended(const QString &title);
    // By rank; equal ranks keep the service's order.
    static QList<QSet> prioritySorted(const QList<QSet> &qsets);
    // For the grid: [{ qset, recommended }] in priority order.
    Q_INVOKABLE static QVariantList priorityItems(const QVariantList &qsets);

    Q_INVOKABLE static QString difficultyLabel(int difficulty);
    Q_INVOKABLE static QColor difficultyColor(int difficulty);

    // { placements: [{ column, x, y }], height }
    Q_INVOKABLE static QVariantMap masonry(const QVariantList &heights, int columns, double width, double spacing);
};

} // namespace morvane
