/*
 * Maps each token class to the text format the editor uses for it in the light or the dark
 * palette. buildFormat puts the classes that share a colour in one case and picks one of two ARGB
 * values by palette. Emphasis and strong get italic or bold instead of a colour, and plain and
 * number get an empty format. tokenFormat builds every class for both palettes once, on its first
 * call, into a static table and returns references into it, so a returned reference stays valid
 * for the rest of the program.
 */
#include "shared/editor/EditorTheme.h"

#include <array>

namespace morvane {

namespace {

// Only the foreground is set; font and background stay unset in the format.
QTextCharFormat coloured(QRgb rgb)
{
    QTextCharFormat format;
    format.setForeground(QColor::fromRgba(rgb));
    return format;
}

QTextCharFormat buildFormat(TokenClass token, EditorPalette palette)
{
    // Each colour case holds the dark value first and the light value second.
    const bool dark = palette == EditorPalette::Dark;
    switch (token) {
    case TokenClass::Comment:
    case TokenClass::Quote:
    case TokenClass::Variable:
        return coloured(dark ? 0xFF6A9955 : 0xFF008000);
    case TokenClass::Keyword:
    case TokenClass::SelectorTag:
    case TokenClass::BuiltIn:
    case TokenClass::Name:
    case TokenClass::Tag:
        return coloured(dark ? 0xFF569CD6 : 0xFF0000FF);
    case TokenClass::String:
    case TokenClass::Title:
    case TokenClass::Section:
    case TokenClass::Attribute:
    case TokenClass::Literal:
    case TokenClass::TemplateTag:
    case TokenClass::TemplateVariable:
    case TokenClass::Type:
    case TokenClass::Addition:
        return coloured(dark ? 0xFFCE9178 : 0xFFA31515);
    case TokenClass::Deletion:
    case TokenClass::SelectorAttr:
    case TokenClass::SelectorPseudo:
    case TokenClass::Meta:
        return coloured(dark ? 0xFF4EC9B0 : 0xFF2B91AF);
    case TokenClass::Doctag:
        return coloured(dark ? 0xFFA0A0A0 : 0xFF808080);
    case TokenClass::Attr:
        return coloured(dark ? 0xFFF44747 : 0xFFFF0000);
    case TokenClass::Symbol:
    case TokenClass::Bullet:
    case TokenClass::Link:
        return coloured(dark ? 0xFF4FC1FF : 0xFF00B0E8);
    case TokenClass::Emphasis: {
        QTextCharFormat format;
        format.setFontItalic(true);
        return format;
    }
    case TokenClass::Strong: {
        QTextCharFormat format;
        format.setFontWeight(QFont::Bold);
        return format;
    }
    // Plain and Number leave the switch and fall through to the empty format below.
    case TokenClass::Plain:
    case TokenClass::Number:
        break;
    }
    return {};
}

} // namespace

const QTextCharFormat &tokenFormat(TokenClass token, EditorPalette palette)
{
    using Table = std::array<QTextCharFormat, static_cast<size_t>(TokenClass::Number) + 1>;
    // Built on the first call only; a static local is initialised once even when several threads
    // call.
    static const auto formats = [] {
        // Outer index is the palette (Light 0, Dark 1), inner index the token class. The table is
        // sized up to Number, so Number must stay the last enumerator.
        std::array<Table, 2> all;
        for (size_t p = 0; p < all.size(); ++p) {
            for (size_t i = 0; i < all[p].size(); ++i)
                all[p][i] = buildFormat(static_cast<TokenClass>(i), static_cast<EditorPalette>(p));
        }
        return all;
    }();
    // The palette must be Light or Dark and the token at most Number, or the index runs past the
    // table.
    return formats[static_cast<size_t>(palette)][static_cast<size_t>(token)];
}

} // namespace morvane
