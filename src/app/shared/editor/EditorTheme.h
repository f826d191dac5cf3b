#pragma once

#include <QTextCharFormat>

namespace morvane {

// Token classes the editor's grammars sort text into, named after the
// classes of the editor's colour table.
enum class TokenClass {
    Plain,
    Comment,
    Quote,
    Variable,
    Keyword,
    SelectorTag,
    BuiltIn,
    Name,
    Tag,
    String,
    Title,
    Section,
    Attribute,
    Literal,
    TemplateTag,
    TemplateVariable,
    Type,
    Addition,
    Deletion,
    SelectorAttr,
    SelectorPseudo,
    Meta,
    Doctag,
    Attr,
    Symbol,
    Bullet,
    Link,
    Emphasis,
    Strong,
    // Numbers are told apart so that suffixes such as `10u8` are not read
    // as names, but the light theme gives them no style of their own.
    Number,
};

// The editor's two palettes: the same roles (one text style per token
// class), light ones on a dark background.
enum class EditorPalette { Light, Dark };

const QTextCharFormat &tokenFormat(TokenClass token, EditorPalette palette = EditorPalette::Light);

} // namespace morvane
