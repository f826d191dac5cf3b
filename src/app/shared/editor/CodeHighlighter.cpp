/*
 * Colours code one text block at a time: a Scanner walks the block under the current Grammar and
 * stores a format pointer per character, and highlightOne merges these into format ranges set on
 * the block's layout. A construct left open at a block's end is packed into its user state, and a
 * C++ raw delimiter into its user data, so the next block resumes it. reformat re-scans the edited
 * blocks, then goes on while end states change; past its budget it queues the rest, which runSlice
 * continues in short timed slices. m_inOwnEdit makes onContentsChange ignore changes raised by the
 * highlighter's own formatting.
 */
#include "shared/editor/CodeHighlighter.h"

#include "shared/editor/CodeGrammars.h"

#include <QElapsedTimer>
#include <QTextBlockUserData>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace morvane {

namespace {

// Block state: the open construct in the low byte, its detail above it.
enum OpenConstruct : int {
    // Zero means nothing is open. The first block reads -1 from previousBlockState, and run
    // resumes only on positive states, so both start in plain code.
    None = 0,
    // Example: a doc comment open at depth 2 packs as 1 | (0x102 << 8); resume reads detail 0x102,
    // takes depth 2 from its low byte and the doc flag from bit 8.
    BlockComment = 1, // detail: nesting depth, bit 8 set for a doc comment
    TripleString = 2, // detail: the quote character
    TemplateString = 3,
    BacktickString = 4,
    RustRawString = 5, // detail: number of #
    ContinuedString = 6, // detail: the quote character
    CppRawString = 7, // detail: hash of the delimiter, kept in the block's user data
    ContinuedDirective = 8,
};

// Lies just above the 8-bit depth field, which is why scanBlockComment caps the stored depth at
// 0xff.
constexpr int DocCommentBit = 0x100;

// The detail must stay small enough that the shifted result remains a positive int, because run
// treats only positive states as open. Example: packState(TripleString, '"') gives 2 | (34 << 8) =
// 8706.
int packState(OpenConstruct construct, int detail = 0)
{
    return construct | (detail << 8);
}

// The delimiter of a C++ raw string left open at the end of a block.
class RawDelimiterData : public QTextBlockUserData
{
public:
    explicit RawDelimiterData(QString d)
        : delimiter(std::move(d))
    {
    }
    // Read back by resume on the next block, since the block state holds only a hash of it;
    // ownership passes to the document once it is set as a block's user data.
    QString delimiter;
};

// Reinterprets the QString's UTF-16 storage as char16_t so the grammar's u16string_view tables can
// be queried without copying; the result is valid only while the viewed text lives.
std::u16string_view asView(QStringView view)
{
    return {reinterpret_cast<const char16_t *>(view.utf16()), static_cast<size_t>(view.size())};
}

bool isDoctagWord(QStringView word)
{
    return word == u"TODO" || word == u"FIXME" || word == u"XXX" || word == u"NOTE" || word == u"HACK"
        || word == u"BUG";
}

// Accepts one or two letters drawn from r, b, u and f in either case, such as f or Rb; a longer
// word is never a prefix.
bool isPythonStringPrefix(QStringView word)
{
    if (word.size() > 2)
        return false;
    return std::all_of(word.begin(), word.end(), [](QChar c) { return QStringView(u"rRbBuUfF").contains(c); });
}

} // namespace

// Scans one block's text left to right with i as the cursor. Each scan method moves i past its
// token and, when a construct reaches the line end unclosed, sets endState, which stops scanCode.
// The flags carry context from one token to the next within this line only, since a new Scanner is
// built for every block.
struct CodeHighlighter::Scanner
{
    CodeHighlighter &hl;
    const Grammar &g;
    const QString &text;
    const int n;
    int i = 0;
    int endState = None;
    bool seenCode = false; // anything but spaces before i on this line
    bool inDirective = false; // the rest of the line belongs to a # directive
    // Set when the previous word is a title introducer; the next plain word is then marked Title.
    bool expectTitle = false;
    bool afterDeclType = false; // last token could be the type of a declaration
    // Starts true so that a slash at the start of a line may open a regular expression.
    bool regexAllowed = true;

    Scanner(CodeHighlighter &h, const QString &t)
        : hl(h)
        , g(*h.m_grammar)
        , text(t)
        , n(int(t.size()))
    {
    }

    // Returns a null QChar past the end, which matches no quote, letter, digit or space, so
    // look-ahead needs no bounds checks.
    QChar at(int k) const { return k < n ? text[k] : QChar(); }
    bool isNameStart(QChar c) const { return c.isLetter() || c == u'_' || (g.dollarInNames && c == u'$'); }
    bool isNameChar(QChar c) const { return c.isLetterOrNumber() || c == u'_' || (g.dollarInNames && c == u'$'); }

    // Plain and Number tokens get no format, so numbers are scanned only to skip them as a unit;
    // ranges are clipped to the line.
    void mark(int from, int to, TokenClass token)
    {
        to = std::min(to, n);
        if (to > from && token != TokenClass::Plain && token != TokenClass::Number)
            hl.setFormat(from, to - from, tokenFormat(token, hl.m_palette));
    }

    // When the previous block left something open, resume consumes it first and leaves i after it;
    // if it is still open on this line, endState is already set and scanCode does nothing. The
    // state is written even when it is None, so a construct that closed clears what this block
    // held before.
    void run(int previous)
    {
        if (previous > 0)
            resume(previous);
        scanCode();
        hl.setCurrentBlockState(endState);
    }

    void resume(int state)
    {
        const int detail = state >> 8;
        // Example: state 8706 has low byte 2, TripleString, and detail 34, the double quote. Each
        // case resumes with start 0, so the text up to the closing delimiter is styled as the
        // construct.
        switch (state & 0xff) {
        case BlockComment:
            scanBlockComment(0, 0, detail & 0xff, detail & 1 << 8);
            break;
        case TripleString:
            scanTripleString(0, 0, QChar(detail));
            break;
        case TemplateString:
            scanTemplate(0, 0);
            break;
        case BacktickString:
            scanBacktickString(0, 0);
            break;
        case RustRawString:
            scanRustRawBody(0, 0, detail);
            break;
        case ContinuedString:
            scanString(0, 0, QChar(detail));
            break;
        case CppRawString: {
            // The delimiter is stored on the block where the string was left open, which is the
            // previous one; without that data the closing form is just )".
            const auto *data = dynamic_cast<RawDelimiterData *>(hl.currentBlock().previous().userData());
            scanCppRawBody(0, 0, data ? data->delimiter : QString());
            break;
        }
        case ContinuedDirective:
            // A directive continued by a trailing backslash makes this whole line meta;
            // inDirective then keeps words and numbers plain while strings and comments in it
            // still get their styles.
            mark(0, n, TokenClass::Meta);
            inDirective = true;
            seenCode = true;
            break;
        default:
            break;
        }
    }

    // The order of checks matters: comments and quotes come before the directive skip so they keep
    // their style inside directives, and digits come before names so a name never starts with one.
    void scanCode()
    {
        while (i < n && endState == None) {
            const QChar c = text[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            if (g.preprocessor && !seenCode && c == u'#') {
                seenCode = true;
                scanDirective();
                continue;
            }
            seenCode = true;
            if (QStringView(text).mid(i).startsWith(g.lineComment)) {
                markComment(i, n, false);
                i = n;
                break;
            }
            if (g.blockComments && c == u'/' && at(i + 1) == u'*') {
                const bool doc = at(i + 2) == u'*' && at(i + 3) != u'/';
                scanBlockComment(i, i + 2, 1, doc);
                continue;
            }
            // A quote that opens nothing in this language, such as a Rust apostrophe that is
            // neither lifetime nor character, falls through and is treated as punctuation.
            if ((c == u'"' || c == u'\'' || c == u'`') && scanQuoted(i, i))
                continue;
            if (inDirective) {
                ++i;
                continue;
            }
            if (c.isDigit()) {
                scanNumber();
                continue;
            }
            if (isNameStart(c)) {
                scanWord();
                continue;
            }
            if (c == u'@' && g.atMeta && isNameStart(at(i + 1))) {
                scanDecorator();
                continue;
            }
            if (c == u'#' && g.rustLiterals && (at(i + 1) == u'[' || (at(i + 1) == u'!' && at(i + 2) == u'['))) {
                scanAttribute();
                continue;
            }
            if (c == u'/' && g.templateLiterals && regexAllowed && scanRegex())
                continue;
            punctuation(c);
            ++i;
        }
        // Checks only the last character of the line, whatever token it sits in, and only while
        // the line is part of a directive.
        if (inDirective && endState == None && n > 0 && text[n - 1] == u'\\')
            endState = packState(ContinuedDirective);
    }

    // expectTitle survives only a star, for `function* name`. After a closing bracket a slash is
    // division, as in (a)/2; after any other punctuation, as in = /x/, it may open a regular
    // expression.
    void punctuation(QChar c)
    {
        expectTitle = expectTitle && c == u'*'; // function* name
        afterDeclType = false;
        regexAllowed = c != u')' && c != u']' && c != u'}';
    }

    // After a literal or value a slash is division, and no declared name can follow directly.
    void afterValue()
    {
        expectTitle = false;
        afterDeclType = false;
        regexAllowed = false;
    }

    void markComment(int from, int to, bool doc)
    {
        mark(from, to, TokenClass::Comment);
        for (int k = from; k < to;) {
            if (!isNameChar(text[k])) {
                ++k;
                continue;
            }
            int end = k;
            while (end < to && isNameChar(text[end]))
                ++end;
            const bool tagged = doc && k > from && text[k - 1] == u'@';
            if (tagged)
                mark(k - 1, end, TokenClass::Doctag);
            else if (isDoctagWord(QStringView(text).mid(k, end - k)))
                mark(k, end, TokenClass::Doctag);
            k = end;
        }
    }

    // `start` is where the token began, `from` where its body continues.
    void scanBlockComment(int start, int from, int depth, bool doc)
    {
        int k = from;
        while (k < n) {
            if (text[k] == u'*' && at(k + 1) == u'/') {
                k += 2;
                if (--depth == 0) {
                    markComment(start, k, doc);
                    i = k;
                    return;
                }
            } else if (g.nestedBlockComments && text[k] == u'/' && at(k + 1) == u'*') {
                k += 2;
                ++depth;
            } else {
                ++k;
            }
        }
        markComment(start, n, doc);
        i = n;
        // The depth is capped so it cannot reach the doc bit above it.
        endState = packState(BlockComment, std::min(depth, 0xff) | (doc ? DocCommentBit : 0));
    }

    // A quote at `quote`, with any prefix from `start`. False when the
    // character opens nothing in this language.
    bool scanQuoted(int start, int quote)
    {
        // Checked in order: a backtick is a template literal, a Go raw string or nothing; triple
        // quotes apply to both quote kinds with tripleQuoteStrings but only to the double quote
        // for Java text blocks; a Rust apostrophe may be a lifetime or a character.
        const QChar q = text[quote];
        if (q == u'`') {
            if (g.templateLiterals)
                scanTemplate(start, quote + 1);
            else if (g.backtickRawStrings)
                scanBacktickString(start, quote + 1);
            else
                return false;
        } else if ((g.tripleQuoteStrings || (g.textBlocks && q == u'"')) && at(quote + 1) == q && at(quote + 2) == q) {
            scanTripleString(start, quote + 3, q);
        } else if (q == u'\'' && g.rustLiterals) {
            if (!scanRustQuote(start, quote))
                return false;
        } else {
            scanString(start, quote + 1, q);
        }
        // Every literal scanned here counts as a value, so a slash after it is division.
        afterValue();
        return true;
    }

    void scanString(int start, int from, QChar quote)
    {
        for (int k = from; k < n; ++k) {
            if (text[k] == u'\\') {
                // A backslash as the last character continues the string onto the next line in
                // every grammar.
                if (k + 1 == n) { // escaped line end: the string goes on
                    mark(start, n, TokenClass::String);
                    i = n;
                    endState = packState(ContinuedString, quote.unicode());
                    return;
                }
                ++k;
            } else if (text[k] == quote) {
                mark(start, k + 1, TokenClass::String);
                i = k + 1;
                return;
            }
        }
        mark(start, n, TokenClass::String);
        i = n;
        // An unterminated string otherwise ends at the line end; only double-quoted strings in
        // multi-line-string grammars carry on, as with a Rust "abc that has no closing quote.
        if (g.multiLineStrings && quote == u'"')
            endState = packState(ContinuedString, quote.unicode());
    }

    void scanTripleString(int start, int from, QChar quote)
    {
        for (int k = from; k < n; ++k) {
            // Escapes are skipped so that an escaped quote cannot be the first of the closing
            // three.
            if (text[k] == u'\\') {
                ++k;
            } else if (text[k] == quote && at(k + 1) == quote && at(k + 2) == quote) {
                mark(start, k + 3, TokenClass::String);
                i = k + 3;
                return;
            }
        }
        mark(start, n, TokenClass::String);
        i = n;
        endState = packState(TripleString, quote.unicode());
    }

    // Template literal; `${…}` substitutions are code and stay plain.
    void scanTemplate(int start, int from)
    {
        // Only the text outside substitutions is styled. Example: in `a${b}c`, [0,2) and [6,8) are
        // strings; pastClosing returns 6, the index after the brace, and k is decremented because
        // the loop increments it again.
        int segment = start;
        for (int k = from; k < n; ++k) {
            if (text[k] == u'\\') {
                ++k;
            } else if (text[k] == u'`') {
                mark(segment, k + 1, TokenClass::String);
                i = k + 1;
                return;
            } else if (text[k] == u'$' && at(k + 1) == u'{') {
                mark(segment, k, TokenClass::String);
                k = pastClosing(k + 2, u'{', u'}');
                segment = k;
                --k;
            }
        }
        mark(segment, n, TokenClass::String);
        i = n;
        endState = packState(TemplateString);
    }

    void scanBacktickString(int start, int from)
    {
        // Go raw strings have no escapes, so the first backtick always closes.
        const auto close = text.indexOf(u'`', from);
        if (close >= 0) {
            mark(start, int(close) + 1, TokenClass::String);
            i = int(close) + 1;
            return;
        }
        mark(start, n, TokenClass::String);
        i = n;
        endState = packState(BacktickString);
    }

    // r"…", r#"…"#, br##"…"##: `from` is at the first # or the quote.
    bool scanRustRaw(int start, int from)
    {
        int k = from;
        while (k < n && text[k] == u'#')
            ++k;
        // The hash count must fit the state's detail, so more than 255 hashes are not taken as a
        // raw string. Example: in r##"x"##, from is at the first #, k ends at the quote and hashes
        // is 2.
        if (at(k) != u'"' || k - from > 0xff)
            return false;
        scanRustRawBody(start, k + 1, k - from);
        afterValue();
        return true;
    }

    void scanRustRawBody(int start, int from, int hashes)
    {
        for (int k = from; k < n; ++k) {
            // A quote closes only when followed by as many # as opened it; with two hashes, "# is
            // still body text.
            if (text[k] != u'"')
                continue;
            int h = 0;
            while (h < hashes && at(k + 1 + h) == u'#')
                ++h;
            if (h == hashes) {
                mark(start, k + 1 + h, TokenClass::String);
                i = k + 1 + h;
                return;
            }
        }
        mark(start, n, TokenClass::String);
        i = n;
        endState = packState(RustRawString, hashes);
    }

    // A Rust quote is a lifetime ('a), or a character literal ('a', '\n').
    bool scanRustQuote(int start, int quote)
    {
        // A name start not followed by a closing quote is a lifetime, as in 'a or 'static, styled
        // as Symbol; 'a' with its closing quote is a character literal.
        if (isNameStart(at(quote + 1)) && at(quote + 2) != u'\'') {
            int k = quote + 2;
            while (k < n && isNameChar(text[k]))
                ++k;
            mark(start, k, TokenClass::Symbol);
            i = k;
            return true;
        }
        int close = -1;
        // An escape is at least two units long, so the search starts at quote+3: in '\'' the
        // escaped quote is skipped and the closing one at quote+3 is found. A character outside
        // the basic plane is a surrogate pair, so it closes at quote+3.
        if (at(quote + 1) == u'\\')
            close = int(text.indexOf(u'\'', quote + 3));
        else if (at(quote + 2) == u'\'')
            close = quote + 2;
        else if (at(quote + 1).isHighSurrogate() && at(quote + 3) == u'\'')
            close = quote + 3;
        // Returning false lets scanCode treat the apostrophe as punctuation.
        if (close < 0)
            return false;
        mark(start, close + 1, TokenClass::String);
        i = close + 1;
        return true;
    }

    // R"delim( … )delim"; false when the delimiter is not a valid one.
    bool scanCppRaw(int start, int from)
    {
        // from is just after the opening quote; the delimiter may be at most 16 characters and
        // hold no space, closing parenthesis, backslash or quote. Example: R"xy(a)xy" has the
        // delimiter xy and closes at )xy".
        const auto open = text.indexOf(u'(', from);
        if (open < 0 || open - from > 16)
            return false;
        const QString delimiter = text.mid(from, open - from);
        for (const QChar c : delimiter) {
            if (c.isSpace() || c == u')' || c == u'\\' || c == u'"')
                return false;
        }
        scanCppRawBody(start, int(open) + 1, delimiter);
        afterValue();
        return true;
    }

    void scanCppRawBody(int start, int from, const QString &delimiter)
    {
        const QString closing = u')' + delimiter + u'"';
        const auto close = text.indexOf(closing, from);
        if (close >= 0) {
            mark(start, int(close + closing.size()), TokenClass::String);
            i = int(close + closing.size());
            return;
        }
        mark(start, n, TokenClass::String);
        i = n;
        // The delimiter's text reaches the next line through this block's user data.
        hl.setCurrentBlockUserData(new RawDelimiterData(delimiter));
        // The hash makes the state differ for different delimiters, so reformat carries on to the
        // next block when only the delimiter changed; the 22-bit mask keeps the shifted state
        // positive.
        endState = packState(CppRawString, int(qHash(delimiter) & 0x3fffff) + 1);
    }

    // `#include <x>`: the line is meta; strings and comments in it keep
    // their own style.
    void scanDirective()
    {
        // Spaces may separate the directive name from #, as in # define.
        int k = i + 1;
        while (k < n && text[k].isSpace())
            ++k;
        const int wordStart = k;
        while (k < n && isNameChar(text[k]))
            ++k;
        const QStringView word = QStringView(text).mid(wordStart, k - wordStart);
        mark(i, n, TokenClass::Meta);
        inDirective = true;
        // i moves past the directive name so scanCode does not look at it again; the rest of the
        // line is scanned with inDirective set.
        i = k;
        if (word == u"include" || word == u"import") {
            while (k < n && text[k].isSpace())
                ++k;
            // Example: in #include <vector>, <vector> is styled as a string; without a closing >
            // it runs to the line end. Quoted includes are left to scanQuoted.
            if (at(k) == u'<') {
                const auto close = text.indexOf(u'>', k);
                const int end = close < 0 ? n : int(close) + 1;
                mark(k, end, TokenClass::String);
                i = end;
            }
        }
    }

    void scanNumber()
    {
        // In hex literals e is a digit, so the exponent sign follows p instead: in 0x1p-3 the
        // minus is taken after p, as + is after e in 1e+5.
        const bool hex = text[i] == u'0' && (at(i + 1) == u'x' || at(i + 1) == u'X');
        int k = i + 1;
        while (k < n) {
            const QChar d = text[k];
            const QChar previous = text[k - 1];
            // Letters cover hex digits, the x of 0x and suffixes such as 10u. A dot is taken only
            // before a digit, so in 1.foo the number stops at 1; a C++ separator as in 1'000 only
            // with a letter or digit after it.
            if (d.isLetterOrNumber() || d == u'_')
                ++k;
            else if (d == u'.' && at(k + 1).isDigit())
                k += 2;
            else if (g.cppLiterals && d == u'\'' && at(k + 1).isLetterOrNumber())
                k += 2;
            else if ((d == u'+' || d == u'-')
                     && (hex ? (previous == u'p' || previous == u'P') : (previous == u'e' || previous == u'E')))
                ++k;
            else
                break;
        }
        mark(i, k, TokenClass::Number);
        i = k;
        afterValue();
    }

    void scanWord()
    {
        const int start = i;
        int k = i + 1;
        while (k < n && isNameChar(text[k]))
            ++k;
        const QStringView word = QStringView(text).mid(start, k - start);
        // Prefixes like r or u8 are words until a quote follows, so they are checked before the
        // word is looked up.
        if (scanPrefixedLiteral(start, k, word))
            return;
        // name!, as in println!, is a macro, while x!=y is a comparison.
        if (g.rustLiterals && at(k) == u'!' && at(k + 1) != u'=') { // a macro: println!
            mark(start, k + 1, TokenClass::BuiltIn);
            i = k + 1;
            afterValue();
            return;
        }
        const auto found = g.words.find(asView(word));
        TokenClass token = found == g.words.end() ? TokenClass::Plain : found->second;
        // Example: in int main(, int is a type that sets afterDeclType, and main is plain and
        // followed by (, so it becomes Title; after return, a keyword, it would not.
        if (token == TokenClass::Plain && (expectTitle || (afterDeclType && nextNonSpace(k) == u'(')))
            token = TokenClass::Title;
        mark(start, k, token);
        i = k;
        // Each flag is recomputed from this word alone, so a title or regex context lasts for
        // exactly one token.
        expectTitle = g.titleIntroducers.contains(asView(word));
        afterDeclType = g.declarationTitles
            && (token == TokenClass::Type || token == TokenClass::BuiltIn || token == TokenClass::Plain);
        regexAllowed = token == TokenClass::Keyword && g.regexAfter.contains(asView(word));
    }

    // String prefixes: Python r"" f"" b"", C++ L"" u8"" R"()", Rust b"" r#""#.
    bool scanPrefixedLiteral(int start, int end, QStringView word)
    {
        const QChar next = at(end);
        // Rust raw strings are checked before the quote test because # may follow the prefix
        // directly.
        if (g.rustLiterals && (word == u"r" || word == u"br") && (next == u'"' || next == u'#'))
            return scanRustRaw(start, end);
        if (next != u'"' && next != u'\'')
            return false;
        if (g.tripleQuoteStrings && isPythonStringPrefix(word))
            return scanQuoted(start, end);
        if (g.rustLiterals && word == u"b")
            return scanQuoted(start, end);
        if (g.cppLiterals) {
            if (next == u'"' && (word == u"R" || word == u"u8R" || word == u"uR" || word == u"UR" || word == u"LR"))
                return scanCppRaw(start, end + 1);
            if (word == u"L" || word == u"u" || word == u"U" || word == u"u8")
                return scanQuoted(start, end);
        }
        return false;
    }

    // Index after the bracket that closes one already open before `from`,
    // or the line's end.
    int pastClosing(int from, QChar open, QChar close) const
    {
        // Brackets inside strings are counted too; an unbalanced line yields n.
        int depth = 1;
        int k = from;
        for (; k < n && depth > 0; ++k) {
            if (text[k] == open)
                ++depth;
            else if (text[k] == close)
                --depth;
        }
        return k;
    }

    QChar nextNonSpace(int k) const
    {
        while (k < n && text[k].isSpace())
            ++k;
        return at(k);
    }

    void scanDecorator()
    {
        int k = i + 1;
        // A dot is taken only when a name follows, so @app.route( marks @app.route and leaves the
        // parenthesis.
        while (k < n && (isNameChar(text[k]) || (text[k] == u'.' && isNameStart(at(k + 1)))))
            ++k;
        mark(i, k, TokenClass::Meta);
        i = k;
        afterValue();
    }

    void scanAttribute()
    {
        // Starts after #[ or #![, with one bracket already open, and ends after its matching ] or
        // at the line end.
        const int k = pastClosing(text[i + 1] == u'!' ? i + 3 : i + 2, u'[', u']');
        mark(i, k, TokenClass::Meta);
        i = k;
        afterValue();
    }

    // A regular expression literal; it has no style of its own, but its
    // quotes and slashes must not open strings or comments.
    bool scanRegex()
    {
        // A slash followed by / or * is a comment, not a regular expression.
        if (at(i + 1) == u'/' || at(i + 1) == u'*')
            return false;
        // A slash inside a character class, as in /[/]+/g, does not end the literal.
        bool inClass = false;
        int k = i + 1;
        for (; k < n; ++k) {
            const QChar c = text[k];
            if (c == u'\\')
                ++k;
            else if (c == u'[')
                inClass = true;
            else if (c == u']')
                inClass = false;
            else if (c == u'/' && !inClass)
                break;
        }
        // With no closing slash on the line, the slash is left to be treated as punctuation.
        if (k >= n)
            return false;
        ++k;
        // Trailing letters are flags such as g or i.
        while (k < n && text[k].isLetter())
            ++k;
        i = k;
        afterValue();
        return true;
    }
};

CodeHighlighter::CodeHighlighter(QTextDocument *document, LanguageMode mode)
    : QObject(document)
    , m_document(document)
    , m_mode(mode)
    , m_grammar(&grammarFor(mode))
{
    // A zero-interval single-shot timer runs the next slice on a later pass of the event loop.
    m_sliceTimer.setSingleShot(true);
    m_sliceTimer.setInterval(0);
    connect(&m_sliceTimer, &QTimer::timeout, this, &CodeHighlighter::runSlice);
    if (!document)
        return;
    // A document without a layout reports no changes, so nothing would be
    // highlighted as it is edited.
    document->documentLayout();
    connect(document, &QTextDocument::contentsChange, this, &CodeHighlighter::onContentsChange);
    // The first pass colours the whole document synchronously.
    rehighlight();
}

void CodeHighlighter::setMode(LanguageMode mode)
{
    // Switching mode swaps the grammar and re-colours every block, since all block states depend
    // on it.
    if (mode == m_mode)
        return;
    m_mode = mode;
    m_grammar = &grammarFor(mode);
    rehighlight();
}

void CodeHighlighter::setPalette(EditorPalette palette)
{
    if (palette == m_palette)
        return;
    m_palette = palette;
    rehighlight();
}

void CodeHighlighter::rehighlight()
{
    if (!m_document)
        return;
    // An edit block, so that views repaint what changed, as after typing.
    QTextCursor cursor(m_document);
    m_inOwnEdit = true;
    cursor.beginEditBlock();
    // forcedEnd is the character count, so every block is forced, and with no block or time limit
    // the whole document is coloured in one pass.
    const int end = m_document->characterCount();
    reformat(m_document->firstBlock(), end, end, std::numeric_limits<int>::max(), 0);
    cursor.endEditBlock();
    m_inOwnEdit = false;
}

// Example: typing one character at p forces the block holding p; blocks after it are counted from
// p+1, and at most blocksPerEdit of those whose start state changed are scanned before the rest is
// queued.
void CodeHighlighter::onContentsChange(int position, int removed, int added)
{
    // The block at position also covers a deletion, so the removed count is not needed.
    Q_UNUSED(removed);
    if (m_inOwnEdit)
        return;
    // The edited blocks at once; of those whose state changes after them, a
    // budget.
    reformat(m_document->findBlock(position), position + added, position + added, blocksPerEdit, 0);
}

void CodeHighlighter::reformat(QTextBlock block, int forcedEnd, int budgetFrom, int maxBlocks, qint64 budgetNs)
{
    QElapsedTimer clock;
    clock.start();
    int dirtyFrom = -1;
    int dirtyTo = -1;
    bool stateChanged = false;
    int done = 0;
    // A block at or after forcedEnd is scanned only if the previous one's end state changed, since
    // its result depends only on that state and its own text.
    while (block.isValid() && (block.position() < forcedEnd || stateChanged)) {
        // The clock is read every 16 blocks: reading it costs as much as a
        // short block.
        const bool overBudget = block.position() >= budgetFrom
            && (done >= maxBlocks || (budgetNs > 0 && done % 16 == 0 && done > 0 && clock.nsecsElapsed() > budgetNs));
        // The budget is tested before the block is scanned, and blocks before budgetFrom are never
        // counted.
        if (overBudget) {
            // The queued run is forced over at least this block, so it cannot stop before scanning
            // it.
            queueFrom(block.position(), std::max(forcedEnd, block.position() + 1));
            break;
        }
        // Read before scanning, so stateChanged compares the old end state with the new one.
        const int before = block.userState();
        if (highlightOne(block)) {
            if (dirtyFrom < 0)
                dirtyFrom = block.position();
            dirtyTo = block.position() + block.length();
        }
        stateChanged = block.userState() != before;
        if (block.position() >= budgetFrom)
            ++done;
        block = block.next();
    }
    // One dirty range from the first to the last block whose formats changed makes views lay out
    // and repaint them.
    if (dirtyFrom >= 0)
        m_document->markContentsDirty(dirtyFrom, dirtyTo - dirtyFrom);
}

bool CodeHighlighter::highlightOne(const QTextBlock &block)
{
    // m_current is what previousBlockState, setCurrentBlockState and currentBlock refer to while
    // the scanner runs.
    m_current = block;
    const QString text = block.text();
    m_charFormats.assign(size_t(text.size()), nullptr);
    highlightBlock(text);
    m_current = QTextBlock();

    QList<QTextLayout::FormatRange> ranges;
    // Adjacent characters with the same format pointer form one range. Example: formats K, K,
    // none, S give {0,2,K} and {3,1,S}.
    for (int k = 0; k < int(m_charFormats.size());) {
        const QTextCharFormat *format = m_charFormats[size_t(k)];
        int end = k + 1;
        while (end < int(m_charFormats.size()) && m_charFormats[size_t(end)] == format)
            ++end;
        if (format)
            ranges.append({k, end - k, *format});
        k = end;
    }
    QTextLayout *layout = block.layout();
    // Unchanged formats leave the layout alone and keep the block out of the dirty range.
    if (layout->formats() == ranges)
        return false;
    layout->setFormats(ranges);
    return true;
}

void CodeHighlighter::queueFrom(int position, int forcedEnd)
{
    // A new request is merged with the waiting one: it starts at the earlier position and ends at
    // the later end, at least one past the later start.
    if (!m_pendingFrom.isNull()) {
        // One queue: from the first waiting block to the last one that must
        // be coloured; blocks between that are already right cost a pass.
        const int from = m_pendingFrom.position();
        forcedEnd = std::max({forcedEnd, m_pendingEnd.position(), std::max(from, position) + 1});
        position = std::min(position, from);
    }
    m_pendingFrom = QTextCursor(m_document);
    m_pendingFrom.setPosition(position);
    m_pendingEnd = QTextCursor(m_document);
    // Clamped to the last valid cursor position; runSlice reads a cursor at the end as the end of
    // the text.
    m_pendingEnd.setPosition(std::min(forcedEnd, m_document->characterCount() - 1));
    m_sliceTimer.start();
}

void CodeHighlighter::runSlice()
{
    if (!m_document || m_pendingFrom.isNull())
        return;
    const QTextBlock block = m_document->findBlock(m_pendingFrom.position());
    // A queue that ran to the end of the text still does.
    const int end = m_pendingEnd.atEnd() ? m_document->characterCount() : m_pendingEnd.position();
    const int forcedEnd = std::max(end, block.position() + 1);
    // Cleared before reformat, so whatever it queues afresh shows whether work remains.
    m_pendingFrom = QTextCursor();
    m_pendingEnd = QTextCursor();
    // A few milliseconds a slice: input and frames go on between them.
    constexpr qint64 sliceNs = 4'000'000;
    QTextCursor cursor(m_document);
    m_inOwnEdit = true;
    cursor.beginEditBlock();
    // Every block counts against the budget here, and only time limits a slice.
    reformat(block, forcedEnd, block.position(), std::numeric_limits<int>::max(), sliceNs);
    cursor.endEditBlock();
    m_inOwnEdit = false;
    // This slice queued nothing, so no block waits any longer.
    if (m_pendingFrom.isNull())
        emit highlightingFinished();
}

void CodeHighlighter::highlightBlock(const QString &text)
{
    // A fresh Scanner per block, starting from the end state of the block before.
    Scanner(*this, text).run(previousBlockState());
}

void CodeHighlighter::setFormat(int start, int count, const QTextCharFormat &format)
{
    const int n = int(m_charFormats.size());
    // Later calls replace earlier formats character by character; the range is clipped to the
    // current block's characters.
    start = std::max(0, start);
    const int end = std::min(n, start + count);
    for (int k = start; k < end; ++k)
        m_charFormats[size_t(k)] = &format;
}

int CodeHighlighter::previousBlockState() const
{
    const QTextBlock previous = m_current.previous();
    // The first block has no predecessor and reads -1, as does a block whose state was never set.
    return previous.isValid() ? previous.userState() : -1;
}

void CodeHighlighter::setCurrentBlockState(int state)
{
    m_current.setUserState(state);
}

void CodeHighlighter::setCurrentBlockUserData(QTextBlockUserData *data)
{
    // Ownership of data passes to the document.
    m_current.setUserData(data);
}

} // namespace morvane
