#pragma once

#include "support/TestTiming.h"

#include <QColor>
#include <QElapsedTimer>
#include <QMetaProperty>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QString>

#include <memory>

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

// Waits until `look()` has given the same for `quietMs`: a layout's
// deferred sizes or a window's last frames have come. False if it never
// rests within the scaled time-out.
template<typename Look>
bool waitUntilSteady(const Look &look, int quietMs = 100)
{
    auto last = look();
    QElapsedTimer steady;
    steady.start();
    return QTest::qWaitFor(
        [&] {
            auto now = look();
            if (now != last) {
                last = std::move(now);
                steady.restart();
            }
            return steady.elapsed() >= scaledMs(quietMs);
        },
        scaledMs(5000));
}

// Where each visible item under `item` is on the scene, depth first.
inline QList<QRectF> layoutOf(QQuickItem *item)
{
    QList<QRectF> rects;
    findVisibleWhere(item, [&](QQuickItem *each) {
        rects.append(each->mapRectToScene(each->boundingRect()));
        return false;
    });
    return rects;
}

// Whether the theme's colours have faded in: each colour of AppTheme is its
// palette's. A singleton of a QML file has no type id, so QML hands it over.
inline bool themeColoursSettled(QQmlEngine &engine)
{
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Morvane\nQtObject { readonly property var theme: AppTheme }", QUrl());
    const std::unique_ptr<QObject> holder(component.create());
    auto *theme = holder ? holder->property("theme").value<QObject *>() : nullptr;
    auto *palette = theme ? theme->property("palette").value<QObject *>() : nullptr;
    if (!palette)
        return false;
    const QMetaObject *meta = palette->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const char *name = meta->property(i).name();
        const QVariant shown = theme->property(name);
        if (shown.isValid() && shown.value<QColor>() != palette->property(name).value<QColor>())
            return false;
    }
    return true;
}

} // namespace morvane::test
