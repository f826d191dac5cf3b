#include "core/state/Holder.h"

#include <QTimer>

#include <utility>

namespace morvane {

Holder::Holder(QObject *parent)
    : QObject(parent)
{
    connect(this, &Holder::stateChanged, this, &Holder::loadEnded);
}

void Holder::invalidate()
{
    ++m_generation;
    m_waitingForReader = false;
    m_loadForEarlierScreens = false;
    m_reloadIfItFails = false;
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
    loadNow();
}

void Holder::reloadIfFailed()
{
    if (loadFailed())
        loadNow();
    else if (m_loadForEarlierScreens && loadUnderWay())
        m_reloadIfItFails = true;
}

void Holder::screensChanged()
{
    if (loadUnderWay())
        m_loadForEarlierScreens = true;
}

void Holder::retain()
{
    ++m_watchers;
    ensureStarted();
    reloadIfFailed();
}

void Holder::loadNow()
{
    m_loadForEarlierScreens = false;
    m_reloadIfItFails = false;
    startLoad();
}

void Holder::loadEnded()
{
    // Only a marked load has anything to do when it ends.
    if (!m_loadForEarlierScreens || loadUnderWay())
        return;
    m_loadForEarlierScreens = false;
    if (std::exchange(m_reloadIfItFails, false) && loadFailed())
        loadNow();
}

void Holder::release()
{
    if (m_watchers > 0 && --m_watchers == 0)
        emit unwatched();
}

} // namespace morvane
