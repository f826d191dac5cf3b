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

// The light editor theme: black on white, one text style per token class.
const QTextCharFormat &tokenFormat(TokenClass token);

} // namespace morvane
