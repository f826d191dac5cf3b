#pragma once

#include "shared/terminal/TerminalModel.h"

#include <QColor>

#include <array>

namespace morvane {

// The colours of a terminal, and how a program's colour becomes one of them.
struct TerminalTheme
{
    QColor foreground;
    QColor background;
    QColor cursor;
    QColor selection;
    std::array<QColor, 16> ansi; // black, red, green, yellow, blue, magenta, cyan, white, then the bright ones
    QColor searchHit;
    QColor currentSearchHit;
    QColor searchHitText;

    static TerminalTheme dark();
    static TerminalTheme light();

    QColor resolve(const TerminalColor &color, bool foregroundRole) const;
    // The xterm 256-colour table beyond the 16 theme colours.
    static QColor xtermColor(int index);
};

} // namespace morvane
