#pragma once

#include "features/qset/data/models/QSet.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// Display rules of the set list and detail pages: the priority order and the
// difficulty labels. QML reaches them as `QSetDisplay`.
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

    Q_INVOKABLE static QString difficultyLabel(int difficulty);
    Q_INVOKABLE static QColor difficultyColor(int difficulty);
};

} // namespace morvane
