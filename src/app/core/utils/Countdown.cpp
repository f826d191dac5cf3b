/*
 * Start, tick and cancel all change the count through setRemaining, which clamps it at zero and
 * signals only on a real change; the timer runs only while the count is above zero.
 */
#include "core/utils/Countdown.h"

namespace morvane {

Countdown::Countdown(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &Countdown::tick);
}

void Countdown::start(int seconds)
{
    m_timer.stop();
    setRemaining(seconds);
    if (m_remaining > 0)
        m_timer.start();
}

void Countdown::cancel()
{
    m_timer.stop();
    setRemaining(0);
}

void Countdown::tick()
{
    setRemaining(m_remaining - 1);
    if (m_remaining < 1)
        m_timer.stop();
}

void Countdown::setRemaining(int seconds)
{
    seconds = std::max(0, seconds);
    if (m_remaining == seconds)
        return;
    m_remaining = seconds;
    emit remainingChanged();
}

} // namespace morvane
