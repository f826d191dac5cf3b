/*
 * Builds one Grammar per supported language: word tables mapping each listed word to a token
 * class, plus the flags of that language. Each builder starts from a default Grammar and sets only
 * what differs for its language. grammarFor builds all six once, on its first call, keeps them in
 * a static array indexed by the mode's integer value, and hands out references that stay valid for
 * the rest of the program.
 */
#include "shared/editor/CodeGrammars.h"

#include <initializer_list>

namespace morvane {

namespace {

using Words = std::initializer_list<std::u16string_view>;

// The views point at string literals with static storage, so they stay valid however long the
// grammar keeps them.
void add(Grammar &grammar, TokenClass token, Words words)
{
    for (const auto word : words)
        grammar.words.emplace(word, token);
}

// Python has no Type class: True, False and None are literals, and __name__ sits among the
// built-ins. It names # as its line comment, turns blockComments off, and turns on
// tripleQuoteStrings and atMeta.
Grammar python()
{
    Grammar g;
    add(g, TokenClass::Keyword,
        {u"and",    u"as",   u"assert", u"async",  u"await",  u"break",   u"class",    u"continue",
         u"def",    u"del",  u"elif",   u"else",   u"except", u"finally", u"for",      u"from",
         u"global", u"if",   u"import", u"in",     u"is",     u"lambda",  u"nonlocal", u"not",
         u"or",     u"pass", u"raise",  u"return", u"try",    u"while",   u"with",     u"yield"});
    add(g, TokenClass::Literal, {u"True", u"False", u"None"});
    // Names that other grammars list as types, such as int, str and list, are BuiltIn here, since
    // this grammar adds no Type words.
    add(g, TokenClass::BuiltIn,
        {u"print",      u"input",        u"len",         u"range",     u"int",   u"float",     u"str",     u"list",
         u"dict",       u"set",          u"tuple",       u"bool",      u"abs",   u"min",       u"max",     u"sum",
         u"sorted",     u"reversed",     u"enumerate",   u"zip",       u"map",   u"filter",    u"open",    u"type",
         u"isinstance", u"issubclass",   u"super",       u"object",    u"round", u"pow",       u"divmod",  u"chr",
         u"ord",        u"hex",          u"bin",         u"oct",       u"any",   u"all",       u"iter",    u"next",
         u"format",     u"repr",         u"hash",        u"id",        u"dir",   u"vars",      u"getattr", u"setattr",
         u"hasattr",    u"callable",     u"exit",        u"frozenset", u"bytes", u"bytearray", u"complex", u"slice",
         u"property",   u"staticmethod", u"classmethod", u"__name__"});
    g.titleIntroducers = {u"def", u"class"};
    g.lineComment = u"#";
    g.blockComments = false;
    g.tripleQuoteStrings = true;
    g.atMeta = true;
    return g;
}

// C++ adds a separate Type class for the fundamental types and the common size and fixed-width
// typedefs, and its built-ins mix std container names, C library functions and iostream objects;
// nullptr and NULL are literals. It sets no lineComment and leaves blockComments at the default,
// while preprocessor, cppLiterals and declarationTitles are on.
Grammar cpp()
{
    Grammar g;
    // The alternative operator spellings such as and, bitor and xor_eq count as keywords, as do
    // the coroutine keywords co_await, co_return and co_yield.
    add(g, TokenClass::Keyword,
        {u"alignas",
         u"alignof",
         u"and",
         u"and_eq",
         u"asm",
         u"auto",
         u"bitand",
         u"bitor",
         u"break",
         u"case",
         u"catch",
         u"class",
         u"compl",
         u"concept",
         u"const",
         u"consteval",
         u"constexpr",
         u"constinit",
         u"const_cast",
         u"continue",
         u"co_await",
         u"co_return",
         u"co_yield",
         u"decltype",
         u"default",
         u"delete",
         u"do",
         u"dynamic_cast",
         u"else",
         u"enum",
         u"explicit",
         u"export",
         u"extern",
         u"for",
         u"friend",
         u"goto",
         u"if",
         u"inline",
         u"mutable",
         u"namespace",
         u"new",
         u"noexcept",
         u"not",
         u"not_eq",
         u"operator",
         u"or",
         u"or_eq",
         u"private",
         u"protected",
         u"public",
         u"register",
         u"reinterpret_cast",
         u"requires",
         u"return",
         u"sizeof",
         u"static",
         u"static_assert",
         u"static_cast",
         u"struct",
         u"switch",
         u"template",
         u"this",
         u"thread_local",
         u"throw",
         u"try",
         u"typedef",
         u"typeid",
         u"typename",
         u"union",
         u"using",
         u"virtual",
         u"volatile",
         u"while",
         u"xor",
         u"xor_eq"});
    add(g, TokenClass::Type, {u"bool",    u"char",     u"char8_t",   u"char16_t", u"char32_t", u"wchar_t",  u"double",
                              u"float",   u"int",      u"long",      u"short",    u"signed",   u"unsigned", u"void",
                              u"size_t",  u"ssize_t",  u"ptrdiff_t", u"int8_t",   u"int16_t",  u"int32_t",  u"int64_t",
                              u"uint8_t", u"uint16_t", u"uint32_t",  u"uint64_t", u"intptr_t", u"uintptr_t"});
    add(g, TokenClass::BuiltIn,
        {u"std",           u"string",        u"vector",  u"map",      u"set",    u"multimap",       u"multiset",
         u"unordered_map", u"unordered_set", u"pair",    u"tuple",    u"queue",  u"priority_queue", u"stack",
         u"deque",         u"list",          u"array",   u"bitset",   u"cin",    u"cout",           u"cerr",
         u"clog",          u"endl",          u"printf",  u"scanf",    u"puts",   u"gets",           u"getchar",
         u"putchar",       u"fprintf",       u"sprintf", u"snprintf", u"malloc", u"calloc",         u"realloc",
         u"free",          u"memset",        u"memcpy",  u"strlen",   u"strcpy", u"strcmp",         u"strcat",
         u"sort",          u"swap",          u"max",     u"min",      u"abs",    u"sqrt",           u"pow",
         u"getline",       u"make_pair",     u"move"});
    add(g, TokenClass::Literal, {u"true", u"false", u"nullptr", u"NULL"});
    g.titleIntroducers = {u"class", u"struct", u"union", u"enum", u"namespace"};
    g.preprocessor = true;
    g.cppLiterals = true;
    g.declarationTitles = true;
    return g;
}

// Java puts its primitive types in Type, while library classes such as String, List and HashMap
// are built-ins. The contextual words record, sealed, permits, var and yield are keywords.
// textBlocks, atMeta and declarationTitles are on.
Grammar java()
{
    Grammar g;
    add(g, TokenClass::Keyword,
        {u"abstract",  u"assert",   u"break",      u"case",      u"catch",        u"class",     u"const",   u"continue",
         u"default",   u"do",       u"else",       u"enum",      u"extends",      u"final",     u"finally", u"for",
         u"goto",      u"if",       u"implements", u"import",    u"instanceof",   u"interface", u"native",  u"new",
         u"package",   u"permits",  u"private",    u"protected", u"public",       u"record",    u"return",  u"sealed",
         u"static",    u"strictfp", u"super",      u"switch",    u"synchronized", u"this",      u"throw",   u"throws",
         u"transient", u"try",      u"var",        u"volatile",  u"while",        u"yield"});
    add(g, TokenClass::Type, {u"boolean", u"byte", u"char", u"double", u"float", u"int", u"long", u"short", u"void"});
    add(g, TokenClass::BuiltIn,
        {u"String",
         u"System",
         u"Math",
         u"Integer",
         u"Long",
         u"Double",
         u"Float",
         u"Boolean",
         u"Character",
         u"Byte",
         u"Short",
         u"Object",
         u"StringBuilder",
         u"Scanner",
         u"Arrays",
         u"Collections",
         u"List",
         u"ArrayList",
         u"LinkedList",
         u"Map",
         u"HashMap",
         u"TreeMap",
         u"Set",
         u"HashSet",
         u"TreeSet",
         u"Queue",
         u"Deque",
         u"ArrayDeque",
         u"Iterator",
         u"Exception",
         u"RuntimeException",
         u"Thread"});
    add(g, TokenClass::Literal, {u"true", u"false", u"null"});
    g.titleIntroducers = {u"class", u"interface", u"enum", u"record"};
    g.textBlocks = true;
    g.atMeta = true;
    g.declarationTitles = true;
    return g;
}

// JavaScript has no Type class; undefined, NaN and Infinity are literals beside true, false and
// null. regexAfter lists fourteen keywords, and templateLiterals and dollarInNames are on.
Grammar javaScript()
{
    Grammar g;
    add(g, TokenClass::Keyword,
        {u"async",    u"await",    u"break",  u"case",   u"catch",  u"class",      u"const",   u"continue",
         u"debugger", u"default",  u"delete", u"do",     u"else",   u"export",     u"extends", u"finally",
         u"for",      u"function", u"if",     u"import", u"in",     u"instanceof", u"let",     u"new",
         u"of",       u"return",   u"static", u"super",  u"switch", u"this",       u"throw",   u"try",
         u"typeof",   u"var",      u"void",   u"while",  u"with",   u"yield"});
    add(g, TokenClass::Literal, {u"true", u"false", u"null", u"undefined", u"NaN", u"Infinity"});
    add(g, TokenClass::BuiltIn,
        {u"console",  u"Math",       u"JSON",       u"Object",      u"Array",        u"String",        u"Number",
         u"Boolean",  u"Symbol",     u"BigInt",     u"Date",        u"RegExp",       u"Error",         u"TypeError",
         u"Promise",  u"Map",        u"Set",        u"WeakMap",     u"WeakSet",      u"parseInt",      u"parseFloat",
         u"isNaN",    u"isFinite",   u"require",    u"module",      u"exports",      u"process",       u"window",
         u"document", u"globalThis", u"setTimeout", u"setInterval", u"clearTimeout", u"clearInterval", u"arguments"});
    g.titleIntroducers = {u"function", u"class"};
    g.regexAfter = {u"return", u"typeof", u"case", u"do",    u"else",  u"in",    u"of",
                    u"new",    u"delete", u"void", u"throw", u"yield", u"await", u"instanceof"};
    g.templateLiterals = true;
    g.dollarInNames = true;
    return g;
}

// Go splits its predeclared names into Type (including error and any), BuiltIn functions and
// literals that include iota and nil. func and type are its title introducers, and
// backtickRawStrings is the only boolean flag it sets.
Grammar go()
{
    Grammar g;
    add(g, TokenClass::Keyword,
        {u"break", u"case",   u"chan",   u"const",  u"continue", u"default", u"defer",     u"else", u"fallthrough",
         u"for",   u"func",   u"go",     u"goto",   u"if",       u"import",  u"interface", u"map",  u"package",
         u"range", u"return", u"select", u"struct", u"switch",   u"type",    u"var"});
    add(g, TokenClass::Type, {u"bool", u"byte",  u"complex64", u"complex128", u"error",  u"float32", u"float64",
                              u"int",  u"int8",  u"int16",     u"int32",      u"int64",  u"rune",    u"string",
                              u"uint", u"uint8", u"uint16",    u"uint32",     u"uint64", u"uintptr", u"any"});
    // delete is a built-in function here, though the C++ and JavaScript grammars list it as a
    // keyword.
    add(g, TokenClass::BuiltIn,
        {u"append", u"cap", u"clear", u"close", u"complex", u"copy", u"delete", u"imag", u"len", u"make", u"max",
         u"min", u"new", u"panic", u"print", u"println", u"real", u"recover"});
    add(g, TokenClass::Literal, {u"true", u"false", u"iota", u"nil"});
    g.titleIntroducers = {u"func", u"type"};
    g.backtickRawStrings = true;
    return g;
}

// Rust treats self and Self as keywords. Its Type list mixes primitive types with standard library
// types such as Vec, Option and Arc, and the variants Some, None, Ok and Err are literals.
// nestedBlockComments, multiLineStrings and rustLiterals are on.
Grammar rust()
{
    Grammar g;
    add(g, TokenClass::Keyword,
        {u"as",     u"async",  u"await", u"break", u"const", u"continue", u"crate",  u"dyn",   u"else",
         u"enum",   u"extern", u"fn",    u"for",   u"if",    u"impl",     u"in",     u"let",   u"loop",
         u"match",  u"mod",    u"move",  u"mut",   u"pub",   u"ref",      u"return", u"self",  u"Self",
         u"static", u"struct", u"super", u"trait", u"type",  u"unsafe",   u"use",    u"where", u"while"});
    add(g, TokenClass::Type,
        {u"i8",  u"i16",    u"i32",    u"i64", u"i128",    u"isize",   u"u8",       u"u16", u"u32",
         u"u64", u"u128",   u"usize",  u"f32", u"f64",     u"bool",    u"char",     u"str", u"String",
         u"Vec", u"Option", u"Result", u"Box", u"HashMap", u"HashSet", u"BTreeMap", u"Rc",  u"Arc"});
    add(g, TokenClass::Literal, {u"true", u"false", u"Some", u"None", u"Ok", u"Err"});
    g.titleIntroducers = {u"fn", u"struct", u"enum", u"trait", u"mod", u"type"};
    g.nestedBlockComments = true;
    g.multiLineStrings = true;
    g.rustLiterals = true;
    return g;
}

} // namespace

// Index 0 is python and index 5 is rust, so LanguageMode values must follow this order and stay
// within the six. The function-local static is initialised once, and C++11 and later make that
// first initialisation thread-safe.
const Grammar &grammarFor(LanguageMode mode)
{
    static const Grammar grammars[] = {python(), cpp(), java(), javaScript(), go(), rust()};
    return grammars[static_cast<int>(mode)];
}

} // namespace morvane
