#include "core/state/Holder.h"

#include <QTimer>

namespace morvane {

Holder::Holder(QObject *parent)
    : QObject(parent)
{
}

void Holder::invalidate()
{
    ++m_generation;
    m_waitingForReader = false;
    build();
    if (m_waitingForReader && m_watchers > 0 && !m_restartQueued) {
        // On the next turn: whoever changed the session first finishes its
        // own reaction (the router leaving the page included), so a page
        // that is going away loads nothing.
        m_restartQueued = true;
        QTimer::singleShot(0, this, &Holder::startIfWatched);
    }
}

void Holder::startIfWatched()
{
    m_restartQueued = false;
    if (m_watchers > 0)
        ensureStarted();
}

void Holder::ensureStarted()
{
    if (!m_waitingForReader)
        return;
    m_waitingForReader = false;
    startLoad();
}

void Holder::reloadIfFailed()
{
    if (loadFailed())
        startLoad();
}

void Holder::retain()
{
    ++m_watchers;
    ensureStarted();
    reloadIfFailed();
}

void Holder::release()
{
    if (m_watchers > 0 && --m_watchers == 0)
        emit unwatched();
}

} // namespace morvane
