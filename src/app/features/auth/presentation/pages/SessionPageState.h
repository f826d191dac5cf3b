#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// What the sign-in, registration and password-reset pages share: the
// session's busy flag, and their reactions to the session, which only the
// visible top page has (a page pushed over another shows its own errors).
class SessionPageState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
public:
    enum class WhenSignedIn { GoHome, Stay };

    explicit SessionPageState(WhenSignedIn whenSignedIn, QObject *parent = nullptr);

    bool busy() const { return m_busy; }
    bool active() const { return m_active; }
    void setActive(bool active);

signals:
    void busyChanged();
    void activeChanged();

private:
    void onSessionChanged();

    WhenSignedIn m_whenSignedIn;
    bool m_busy = false;
    bool m_active = true;
};

} // namespace morvane
