#include "core/state/Holder.h"

namespace morvane {

Holder::Holder(QObject *parent)
    : QObject(parent)
{
}

void Holder::invalidate()
{
    ++m_generation;
    build();
}

void Holder::release()
{
    if (m_watchers > 0 && --m_watchers == 0)
        emit unwatched();
}

} // namespace morvane
