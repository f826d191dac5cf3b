#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The navigation rail's collapsed flag, shared by every screen for the life
// of the app (`sidebarCollapsedProvider`). Starts expanded; kept in memory only.
class SidebarNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool collapsed READ collapsed NOTIFY collapsedChanged)

public:
    using QObject::QObject;

    bool collapsed() const { return m_collapsed; }
    Q_INVOKABLE void toggle();

signals:
    void collapsedChanged();

private:
    bool m_collapsed = false;
};

} // namespace morvane
