#pragma once

#include "shared/terminal/TerminalModel.h"
#include "shared/terminal/TerminalView.h"

#include <QtQml/qqmlregistration.h>

namespace morvane {

// The terminal library knows no QML; the panel uses its view and model
// through these names of the Morvane module.
struct TerminalViewForeign
{
    Q_GADGET
    QML_FOREIGN(morvane::TerminalView)
    QML_NAMED_ELEMENT(TerminalView)
};

struct TerminalModelForeign
{
    Q_GADGET
    QML_FOREIGN(morvane::TerminalModel)
    QML_NAMED_ELEMENT(TerminalModel)
    QML_UNCREATABLE("Made by the terminal controller")
};

} // namespace morvane
