/*
 * Flips the shared flag and notifies every screen bound to it.
 */
#include "shared/providers/SidebarNotifier.h"

namespace morvane {

void SidebarNotifier::toggle()
{
    m_collapsed = !m_collapsed;
    emit collapsedChanged();
}

} // namespace morvane
