#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// One main destination of the page shell.
struct NavDestination
{
    Q_GADGET
    QML_VALUE_TYPE(navDestination)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString selectedIcon MEMBER selectedIcon CONSTANT)
    Q_PROPERTY(QString location MEMBER location CONSTANT)

public:
    QString label;
    // Code points of the Material icon font: outlined when not selected,
    // filled when selected (the font has outlines for only some of them).
    QString icon;
    QString selectedIcon;
    QString location;
};

// The five main destinations, in the order of the bottom bar and the rail.
class AppDrawer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList destinations READ destinationList CONSTANT)
    Q_PROPERTY(QStringList mainDestinationPaths READ mainDestinationPaths CONSTANT)

public:
    using QObject::QObject;

    static QList<NavDestination> getDestinations();
    static QStringList mainDestinationPaths();
    // The location of a destination index; empty for any other index.
    Q_INVOKABLE static QString locationFor(int index);

    static QVariantList destinationList();
};

} // namespace morvane
