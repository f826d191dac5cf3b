#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// Classifies a window width for the page shell and for screens that lay out
// grids. Stateless; QML reaches it as the `Responsive` singleton.
class Responsive : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class DeviceType { Mobile, Tablet, Desktop };
    Q_ENUM(DeviceType)

    using QObject::QObject;

    Q_INVOKABLE static morvane::Responsive::DeviceType deviceType(qreal width);
    Q_INVOKABLE static bool isMobile(qreal width);
    Q_INVOKABLE static bool isTablet(qreal width);
    Q_INVOKABLE static bool isDesktop(qreal width);
    Q_INVOKABLE static int gridColumns(qreal width);
};

using DeviceType = Responsive::DeviceType;

} // namespace morvane
