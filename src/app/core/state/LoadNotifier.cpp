/*
 * Runs every registered change check, kind first and then message, after each stateChanged, unless
 * a ChangeHold defers them until the last one is released.
 */
#include "core/state/LoadNotifier.h"

namespace morvane {

LoadNotifier::LoadNotifier(QObject *parent)
    : Holder(parent)
{
    notifyOnChange([this] { return kind(); }, &LoadNotifier::kindChanged);
    notifyOnChange([this] { return message(); }, &LoadNotifier::messageChanged);
    connect(this, &Holder::stateChanged, this, &LoadNotifier::checkChanges);
}

void LoadNotifier::checkChanges()
{
    if (m_holds > 0)
        return;
    for (const auto &check : m_checks)
        check();
}

} // namespace morvane
