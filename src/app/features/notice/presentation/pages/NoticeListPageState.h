#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// A tap on a notice of "/notices": marks it read, then asks the page to open
// it if the page is still the top one and the notice still listed.
class NoticeListPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
public:
    using QObject::QObject;

    bool active() const { return m_active; }
    void setActive(bool active);

    // A second tap on a notice still being marked does nothing.
    Q_INVOKABLE void open(double id); // a JS number, read exactly

signals:
    void activeChanged();
    void openRequested(const QString &location);

private:
    bool m_active = true;
    ::QSet<qint64> m_marking; // Qt's set: morvane::QSet is a question set
};

} // namespace morvane
