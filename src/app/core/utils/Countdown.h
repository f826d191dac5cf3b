#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// Seconds left on a cooldown, counted down once a second by one timer that
// stops itself at zero.
class Countdown : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a page controller")
    Q_PROPERTY(int remaining READ remaining NOTIFY remainingChanged)
    Q_PROPERTY(bool running READ running NOTIFY remainingChanged)
public:
    explicit Countdown(QObject *parent = nullptr);

    int remaining() const { return m_remaining; }
    bool running() const { return m_remaining > 0; }

    void start(int seconds);
    void cancel();
    // One second gone; the timer calls it, tests may too.
    void tick();
    // Tests shorten the second.
    void setTickInterval(int ms) { m_timer.setInterval(ms); }

signals:
    void remainingChanged();

private:
    void setRemaining(int seconds);

    QTimer m_timer;
    int m_remaining = 0;
};

} // namespace morvane
