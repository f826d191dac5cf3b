/*
 * Maps each editor token class to a text format, built once into a table indexed by the enum's
 * value. buildFormat gives most classes a foreground colour, Emphasis italics and Strong bold.
 * Plain and Number get an empty format, which leaves the editor's default style.
 */
#include "features/question/presentation/widgets/editor/EditorTheme.h"

#include <array>

namespace morvane {

namespace {

QTextCharFormat coloured(QRgb rgb)
{
    QTextCharFormat format;
    format.setForeground(QColor::fromRgba(rgb));
    return format;
}

// Classes in one case group share one colour.
QTextCharFormat buildFormat(TokenClass token)
{
    switch (token) {
    case TokenClass::Comment:
    case TokenClass::Quote:
    case TokenClass::Variable:
        return coloured(0xFF008000);
    case TokenClass::Keyword:
    case TokenClass::SelectorTag:
    case TokenClass::BuiltIn:
    case TokenClass::Name:
    case TokenClass::Tag:
        return coloured(0xFF0000FF);
    case TokenClass::String:
    case TokenClass::Title:
    case TokenClass::Section:
    case TokenClass::Attribute:
    case TokenClass::Literal:
    case TokenClass::TemplateTag:
    case TokenClass::TemplateVariable:
    case TokenClass::Type:
    case TokenClass::Addition:
        return coloured(0xFFA31515);
    case TokenClass::Deletion:
    case TokenClass::SelectorAttr:
    case TokenClass::SelectorPseudo:
    case TokenClass::Meta:
        return coloured(0xFF2B91AF);
    case TokenClass::Doctag:
        return coloured(0xFF808080);
    case TokenClass::Attr:
        return coloured(0xFFFF0000);
    case TokenClass::Symbol:
    case TokenClass::Bullet:
    case TokenClass::Link:
        return coloured(0xFF00B0E8);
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
    case TokenClass::Plain:
    case TokenClass::Number:
        break;
    }
    return {};
}

} // namespace

const QTextCharFormat &tokenFormat(TokenClass token)
{
    // The lambda runs once, on the first call; the language makes this static initialisation
    // happen once even with concurrent first calls.
    static const auto formats = [] {
        // The size Number + 1 needs Number to stay the last enumerator; one after it would index
        // past the table.
        std::array<QTextCharFormat, static_cast<size_t>(TokenClass::Number) + 1> all;
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = buildFormat(static_cast<TokenClass>(i));
        return all;
    }();
    // The reference points into the static table, so it stays valid for the program's life.
    return formats[static_cast<size_t>(token)];
}

} // namespace morvane
