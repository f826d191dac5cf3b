/*
 * Holds at most one retain() on a holder for a QML page. It moves that retain whenever the holder,
 * active or completion changes, and gives it back on destruction.
 */
#include "core/state/HolderWatch.h"

namespace morvane {

HolderWatch::HolderWatch(QObject *parent)
    : QObject(parent)
{
}

HolderWatch::~HolderWatch()
{
    if (m_watched)
        m_watched->release();
}

void HolderWatch::setHolder(Holder *holder)
{
    if (m_holder == holder)
        return;
    m_holder = holder;
    follow();
    emit holderChanged();
}

void HolderWatch::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    follow();
    emit activeChanged();
}

void HolderWatch::componentComplete()
{
    m_complete = true;
    follow();
}

void HolderWatch::follow()
{
    // Only once every property is set: a page created hidden loads nothing.
    Holder *next = m_complete && m_active ? m_holder.data() : nullptr;
    // Comparing with m_watched keeps retain and release paired: setting the same target twice
    // retains once.
    if (next == m_watched)
        return;
    if (m_watched)
        m_watched->release();
    m_watched = next;
    if (next)
        next->retain();
}

} // namespace morvane
