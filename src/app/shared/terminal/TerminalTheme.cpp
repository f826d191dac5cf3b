/*
 * Builds the dark and light colour sets from ARGB constants and turns a program's colour into a
 * QColor. `resolve` sends default colours to the theme's foreground or background, indices 0-15 to
 * the theme's `ansi` entries, 16-255 to the fixed xterm table, and RGB values straight through.
 */
#include "shared/terminal/TerminalTheme.h"

namespace morvane {

namespace {

QColor argb(quint32 value)
{
    // The top byte is alpha, so a value like 0xAA… gives a see-through colour.
    return QColor::fromRgba(value);
}

} // namespace

namespace {

TerminalTheme makeTheme(quint32 foreground, quint32 background, quint32 cursor, quint32 selection,
                        const std::array<quint32, 16> &ansi)
{
    TerminalTheme theme;
    theme.foreground = argb(foreground);
    theme.background = argb(background);
    theme.cursor = argb(cursor);
    theme.selection = argb(selection);
    for (size_t i = 0; i < ansi.size(); ++i)
        theme.ansi[i] = argb(ansi[i]);
    theme.searchHit = argb(0xFFFFFF2B);
    theme.currentSearchHit = argb(0xFF31FF26);
    theme.searchHitText = argb(0xFF000000);
    return theme;
}

} // namespace

TerminalTheme TerminalTheme::dark()
{
    return makeTheme(0xFFCCCCCC, 0xFF1E1E1E, 0xAAAEAFAD, 0xAAAEAFAD,
                     {0xFF000000, 0xFFCD3131, 0xFF0DBC79, 0xFFE5E510, 0xFF2472C8, 0xFFBC3FBC, 0xFF11A8CD, 0xFFE5E5E5,
                      0xFF666666, 0xFFF14C4C, 0xFF23D18B, 0xFFF5F543, 0xFF3B8EEA, 0xFFD670D6, 0xFF29B8DB, 0xFFFFFFFF});
}

TerminalTheme TerminalTheme::light()
{
    return makeTheme(0xFF333333, 0xFFFFFFFF, 0xAA333333, 0x88ADD6FF,
                     {0xFF000000, 0xFFCD3131, 0xFF00BC00, 0xFF949800, 0xFF0451A5, 0xFFBC05BC, 0xFF0598BC, 0xFF555555,
                      0xFF666666, 0xFFCD3131, 0xFF14CE14, 0xFFB5BA00, 0xFF0451A5, 0xFFBC05BC, 0xFF0598BC, 0xFFA5A5A5});
}

QColor TerminalTheme::xtermColor(int index)
{
    // An invalid colour; `resolve` never asks for these indices.
    if (index < 16)
        return {};
    if (index < 232) {
        static const int levels[6] = {0, 95, 135, 175, 215, 255};
        const int i = index - 16;
        // A 6×6×6 cube: index 196 gives i = 180, so levels 5, 0, 0, which is (255, 0, 0).
        return QColor(levels[i / 36], levels[(i / 6) % 6], levels[i % 6]);
    }
    // A 24-step grey ramp: index 232 is 8 and 255 is 238.
    const int grey = 8 + 10 * (index - 232);
    return QColor(grey, grey, grey);
}

QColor TerminalTheme::resolve(const TerminalColor &color, bool foregroundRole) const
{
    switch (color.kind) {
    case TerminalColor::Indexed:
        return color.index < 16 ? ansi[color.index] : xtermColor(color.index);
    case TerminalColor::Rgb:
        return QColor::fromRgb(color.rgb);
    case TerminalColor::Default:
        break;
    }
    return foregroundRole ? foreground : background;
}

} // namespace morvane
