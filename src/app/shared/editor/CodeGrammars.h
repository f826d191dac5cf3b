#pragma once

#include "shared/editor/EditorTheme.h"
#include "shared/editor/LanguageTemplates.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace morvane {

// What the editor's scanner needs to know of one language: its words and
// which lexical forms it has. Words are looked up without allocating.
struct Grammar
{
    std::unordered_map<std::u16string_view, TokenClass> words;
    // Words after which the next name is a declared one (`def f`, `class C`).
    std::unordered_set<std::u16string_view> titleIntroducers;
    // Keywords after which a slash starts a regular expression (JavaScript).
    std::unordered_set<std::u16string_view> regexAfter;
    std::u16string_view lineComment = u"//";
    bool blockComments = true;
    bool nestedBlockComments = false;
    bool multiLineStrings = false; // "…" may run over line ends (Rust)
    bool tripleQuoteStrings = false; // Python """…""" and '''…''', with prefixes
    bool textBlocks = false; // Java """…"""
    bool templateLiterals = false; // JavaScript `…${}…` and regex literals
    bool backtickRawStrings = false; // Go `…`
    bool rustLiterals = false; // r#"…"#, b"…", lifetimes, macros, #[attributes]
    bool preprocessor = false; // C and C++ # lines
    bool cppLiterals = false; // R"d(…)d", L"…", u8"…", 1'000
    bool atMeta = false; // @decorators and @annotations
    bool declarationTitles = false; // `int main(`: a name after a type, before (
    bool dollarInNames = false;
};

const Grammar &grammarFor(LanguageMode mode);

} // namespace morvane
