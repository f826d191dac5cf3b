#pragma once

#include <QColor>
#include <QPalette>
#include <QQuickItem>
#include <QString>

namespace morvane::test {

// A platform palette of a light or a dark colour scheme.
inline QPalette schemePalette(bool dark)
{
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(0x20, 0x20, 0x20) : QColor(0xEF, 0xEF, 0xEF));
    palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    return palette;
}

// The first visible item under `item`, depth first, for which `wanted` holds.
template<typename Wanted>
QQuickItem *findVisibleWhere(QQuickItem *item, const Wanted &wanted)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (wanted(item))
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findVisibleWhere(child, wanted))
            return found;
    }
    return nullptr;
}

// The visible item of that name under `item`, searched depth first.
inline QQuickItem *findVisible(QQuickItem *item, const QString &name)
{
    return findVisibleWhere(item, [&](QQuickItem *candidate) { return candidate->objectName() == name; });
}

} // namespace morvane::test
