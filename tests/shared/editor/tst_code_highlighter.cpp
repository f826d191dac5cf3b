/*
 * Checks the code highlighter by reading back the foreground colour it leaves at each column of a
 * block's layout and comparing it with the colour of the expected token class. A data-driven test
 * walks six grammars token by token over fixed samples. Other tests use a counting subclass to see
 * how many blocks an edit rehighlights, compare a document edited during deferred work with a
 * fresh highlight of the same text, and check palette and mode switches. The last test feeds every
 * prefix of unfinished input. Edit tests wait with QTRY_VERIFY until isPending turns false,
 * because part of the rehighlighting is done in later slices.
 */
#include "shared/editor/CodeHighlighter.h"
#include "shared/editor/EditorTheme.h"
#include "support/TestTiming.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

using morvane::CodeHighlighter;
using morvane::LanguageMode;
using morvane::TokenClass;

namespace {

// Counts the blocks it is asked to highlight.
class CountingHighlighter : public CodeHighlighter
{
public:
    using CodeHighlighter::CodeHighlighter;
    // Public so a test can zero it just before an edit and read it afterwards; it counts every
    // call, including calls from deferred slices.
    int blocksHighlighted = 0;

protected:
    void highlightBlock(const QString &text) override
    {
        // Counted before delegating, so every call is seen even if the base implementation returns
        // early.
        ++blocksHighlighted;
        CodeHighlighter::highlightBlock(text);
    }
};

// The colour applied at one column of a block; invalid where none is.
QColor colourAt(const QTextBlock &block, int column)
{
    // A default-constructed QColor is invalid, so a column no foreground range covers yields an
    // invalid colour. That equals colourOf() for any class whose format has no foreground brush.
    QColor colour;
    // The loop does not stop at the first match, so where ranges overlap the last matching range
    // in the list decides the colour.
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (column >= range.start && column < range.start + range.length
            && range.format.hasProperty(QTextFormat::ForegroundBrush))
            colour = range.format.foreground().color();
    }
    return colour;
}

// Uses the one-argument tokenFormat, which the dark-palette test treats as the light colours; the
// result is invalid when that format sets no foreground.
QColor colourOf(TokenClass token)
{
    const QTextCharFormat &format = morvane::tokenFormat(token);
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
}

const char *pythonSample = "@decorator\n"
                           "def greet(name):\n"
                           "    \"\"\"Doc \"string\" # not a comment\n"
                           "    still doc\"\"\"\n"
                           "    s = \"a # b\"; x = 10  # tidy TODO\n"
                           "    return f\"hi {name}\" if name is not None else print(x)\n";

const char *cppSample = "#include <iostream>  // io\n"
                        "#define MAX 100\n"
                        "using namespace std;\n"
                        "/* block\n"
                        "   comment \"not string\" */ int x = 5;\n"
                        "int main() {\n"
                        "    string s = \"a // b /* c\";\n"
                        "    auto r = R\"x(raw\n"
                        ")\" still raw\n"
                        ")x\";\n"
                        "    char c = '\\''; long n = 1'000;\n"
                        "    cout << s << endl; return 0u;\n"
                        "}\n";

const char *javaSample =
    "/** Greets.\n"
    " * @param args unused */\n"
    "@Override\n"
    "public class Main {\n"
    "    String t = \"\"\"\n"
    "        text \"block\" // no\n"
    "        \"\"\";\n"
    "    public static void main(String[] args) { System.out.println(\"x\"); boolean b = true; char c = 'c'; }\n"
    "}\n";

const char *jsSample = "// 请在此输入代码\n"
                       "const re = /\"[a-z]*\\/\\//g; let s = 'it\\'s';\n"
                       "function add(a, b) { return `sum ${a + b} is\n"
                       "done` + null; }\n"
                       "console.log(add(1, 2) / 2);\n";

const char *goSample = "package main\n"
                       "import \"fmt\"\n"
                       "func main() {\n"
                       "    s := `raw // text\n"
                       "still \"raw\"`\n"
                       "    var n int = len(s) // count\n"
                       "    fmt.Println(s, n, nil, 'x')\n"
                       "}\n";

const char *rustSample = "#[derive(Debug)]\n"
                         "/* outer /* nested */ still comment */\n"
                         "fn longest<'a>(x: &'a str) -> Option<u32> {\n"
                         "    let s = r#\"raw \"quoted\" // text\"#;\n"
                         "    let m = \"multi\n"
                         "line\";\n"
                         "    println!(\"{}\", 10u8); Some(1)\n"
                         "}\n";

} // namespace

class CodeHighlighterTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row: a token of a sample (its first occurrence on the line) and
    // the class whose colour every one of its characters must have.
    void tokensOfEachGrammar_data()
    {
        // line is a zero-based block number; token is looked up by its first occurrence in that
        // block's text.
        QTest::addColumn<LanguageMode>("mode");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("token");
        QTest::addColumn<TokenClass>("expected");

        // The row name becomes the data tag; the UTF-8 sample is converted here so the non-ASCII
        // characters survive.
        const auto row = [](const char *name, LanguageMode mode, const char *source, int line, const QString &token,
                            TokenClass expected) {
            QTest::newRow(name) << mode << QString::fromUtf8(source) << line << token << expected;
        };
        const auto py = LanguageMode::Python;
        row("py decorator", py, pythonSample, 0, "@decorator", TokenClass::Meta);
        row("py def", py, pythonSample, 1, "def", TokenClass::Keyword);
        row("py function name", py, pythonSample, 1, "greet", TokenClass::Title);
        row("py parameter", py, pythonSample, 1, "name", TokenClass::Plain);
        row("py docstring with # inside", py, pythonSample, 2, "\"\"\"Doc \"string\" # not a comment",
            TokenClass::String);
        row("py docstring second line", py, pythonSample, 3, "still doc\"\"\"", TokenClass::String);
        row("py string with # inside", py, pythonSample, 4, "\"a # b\"", TokenClass::String);
        // Spaces inside a Plain token are skipped by the check, so only 'x' and '=' are compared
        // here.
        row("py code after the string", py, pythonSample, 4, "x =", TokenClass::Plain);
        row("py number", py, pythonSample, 4, "10", TokenClass::Number);
        row("py comment", py, pythonSample, 4, "# tidy", TokenClass::Comment);
        row("py todo", py, pythonSample, 4, "TODO", TokenClass::Doctag);
        // The whole f-string, braces and the name inside included, is expected in the string
        // colour.
        row("py f-string", py, pythonSample, 5, "f\"hi {name}\"", TokenClass::String);
        row("py keyword is", py, pythonSample, 5, "is", TokenClass::Keyword);
        row("py None", py, pythonSample, 5, "None", TokenClass::Literal);
        row("py print", py, pythonSample, 5, "print", TokenClass::BuiltIn);

        const auto cpp = LanguageMode::Cpp;
        row("cpp include", cpp, cppSample, 0, "#include", TokenClass::Meta);
        row("cpp header name", cpp, cppSample, 0, "<iostream>", TokenClass::String);
        row("cpp comment after include", cpp, cppSample, 0, "// io", TokenClass::Comment);
        row("cpp define line", cpp, cppSample, 1, "#define MAX 100", TokenClass::Meta);
        row("cpp using", cpp, cppSample, 2, "using", TokenClass::Keyword);
        row("cpp std", cpp, cppSample, 2, "std", TokenClass::BuiltIn);
        row("cpp block comment opens", cpp, cppSample, 3, "/* block", TokenClass::Comment);
        row("cpp block comment spans lines", cpp, cppSample, 4, "   comment \"not string\" */", TokenClass::Comment);
        row("cpp code after the comment", cpp, cppSample, 4, "int", TokenClass::Type);
        row("cpp function name", cpp, cppSample, 5, "main", TokenClass::Title);
        row("cpp string with comment markers", cpp, cppSample, 6, "\"a // b /* c\"", TokenClass::String);
        row("cpp raw string opens", cpp, cppSample, 7, "R\"x(raw", TokenClass::String);
        // The delimiter is x, so a bare )" on this line leaves the raw string open.
        row("cpp raw string ignores )\"", cpp, cppSample, 8, ")\" still raw", TokenClass::String);
        row("cpp raw string closes", cpp, cppSample, 9, ")x\"", TokenClass::String);
        row("cpp after raw string", cpp, cppSample, 9, ";", TokenClass::Plain);
        row("cpp escaped quote char", cpp, cppSample, 10, "'\\''", TokenClass::String);
        row("cpp keyword after char", cpp, cppSample, 10, "long", TokenClass::Type);
        // The apostrophe between digits belongs to the number and must not open a char literal.
        row("cpp digit separator", cpp, cppSample, 10, "1'000", TokenClass::Number);
        row("cpp cout", cpp, cppSample, 11, "cout", TokenClass::BuiltIn);
        row("cpp return", cpp, cppSample, 11, "return", TokenClass::Keyword);
        row("cpp number suffix", cpp, cppSample, 11, "0u", TokenClass::Number);

        const auto java = LanguageMode::Java;
        row("java doc comment", java, javaSample, 0, "/** Greets.", TokenClass::Comment);
        row("java doc tag", java, javaSample, 1, "@param", TokenClass::Doctag);
        row("java doc comment text", java, javaSample, 1, "args unused */", TokenClass::Comment);
        row("java annotation", java, javaSample, 2, "@Override", TokenClass::Meta);
        row("java class", java, javaSample, 3, "class", TokenClass::Keyword);
        row("java class name", java, javaSample, 3, "Main", TokenClass::Title);
        row("java text block opens", java, javaSample, 4, "\"\"\"", TokenClass::String);
        row("java text block body", java, javaSample, 5, "text \"block\" // no", TokenClass::String);
        row("java text block closes", java, javaSample, 6, "\"\"\"", TokenClass::String);
        row("java void", java, javaSample, 7, "void", TokenClass::Type);
        row("java method name", java, javaSample, 7, "main", TokenClass::Title);
        row("java System", java, javaSample, 7, "System", TokenClass::BuiltIn);
        row("java string", java, javaSample, 7, "\"x\"", TokenClass::String);
        row("java true", java, javaSample, 7, "true", TokenClass::Literal);
        row("java char", java, javaSample, 7, "'c'", TokenClass::String);

        const auto js = LanguageMode::JavaScript;
        row("js comment", js, jsSample, 0, "// 请在此输入代码", TokenClass::Comment);
        row("js const", js, jsSample, 1, "const", TokenClass::Keyword);
        // Every character of the regex must carry the Plain colour, so the quote inside it must
        // not start a string that runs on to the rest of the line.
        row("js regex quote opens no string", js, jsSample, 1, "/\"[a-z]*\\/\\//g", TokenClass::Plain);
        row("js code after the regex", js, jsSample, 1, "let", TokenClass::Keyword);
        row("js escaped quote", js, jsSample, 1, "'it\\'s'", TokenClass::String);
        row("js function name", js, jsSample, 2, "add", TokenClass::Title);
        row("js template text", js, jsSample, 2, "`sum ", TokenClass::String);
        // The substitution body is code, not template text, even though the backtick is still open
        // around it.
        row("js template substitution", js, jsSample, 2, "a + b", TokenClass::Plain);
        row("js template spans lines", js, jsSample, 3, "done`", TokenClass::String);
        row("js null", js, jsSample, 3, "null", TokenClass::Literal);
        row("js console", js, jsSample, 4, "console", TokenClass::BuiltIn);
        // After a closing parenthesis a slash is division, so it must not open a regex.
        row("js division", js, jsSample, 4, "/ 2", TokenClass::Plain);

        const auto go = LanguageMode::Go;
        row("go package", go, goSample, 0, "package", TokenClass::Keyword);
        row("go import path", go, goSample, 1, "\"fmt\"", TokenClass::String);
        row("go func name", go, goSample, 2, "main", TokenClass::Title);
        row("go raw string with //", go, goSample, 3, "`raw // text", TokenClass::String);
        row("go raw string spans lines", go, goSample, 4, "still \"raw\"`", TokenClass::String);
        row("go var", go, goSample, 5, "var", TokenClass::Keyword);
        row("go int", go, goSample, 5, "int", TokenClass::Type);
        row("go len", go, goSample, 5, "len", TokenClass::BuiltIn);
        row("go comment", go, goSample, 5, "// count", TokenClass::Comment);
        // A package qualifier before a dot is expected uncoloured, not as a built-in.
        row("go package name", go, goSample, 6, "fmt", TokenClass::Plain);
        row("go nil", go, goSample, 6, "nil", TokenClass::Literal);
        row("go rune", go, goSample, 6, "'x'", TokenClass::String);

        const auto rs = LanguageMode::Rust;
        row("rust attribute", rs, rustSample, 0, "#[derive(Debug)]", TokenClass::Meta);
        row("rust nested comment", rs, rustSample, 1, "/* outer /* nested */ still comment */", TokenClass::Comment);
        row("rust fn", rs, rustSample, 2, "fn", TokenClass::Keyword);
        row("rust fn name", rs, rustSample, 2, "longest", TokenClass::Title);
        // The apostrophe starts a lifetime here, not a char literal.
        row("rust lifetime", rs, rustSample, 2, "'a", TokenClass::Symbol);
        row("rust str", rs, rustSample, 2, "str", TokenClass::Type);
        row("rust u32", rs, rustSample, 2, "u32", TokenClass::Type);
        row("rust raw string", rs, rustSample, 3, "r#\"raw \"quoted\" // text\"#", TokenClass::String);
        row("rust string opens", rs, rustSample, 4, "\"multi", TokenClass::String);
        row("rust string spans lines", rs, rustSample, 5, "line\"", TokenClass::String);
        row("rust macro", rs, rustSample, 6, "println!", TokenClass::BuiltIn);
        // The u8 suffix stays in the number colour instead of being coloured as the type u8.
        row("rust suffixed number is no type", rs, rustSample, 6, "10u8", TokenClass::Number);
        row("rust Some", rs, rustSample, 6, "Some", TokenClass::Literal);
    }
    void tokensOfEachGrammar()
    {
        QFETCH(LanguageMode, mode);
        QFETCH(QString, source);
        QFETCH(int, line);
        QFETCH(QString, token);
        QFETCH(TokenClass, expected);

        QTextDocument document;
        CodeHighlighter highlighter(&document, mode);
        document.setPlainText(source);
        const QTextBlock block = document.findBlockByNumber(line);
        // indexOf picks the first occurrence; on a miss the failure message prints the block text
        // to show what was searched.
        const int column = int(block.text().indexOf(token));
        QVERIFY2(column >= 0, qPrintable(block.text()));
        // Each character of the token is checked, so a token that is only partly coloured fails at
        // its first wrong column, and the message names it.
        for (int k = column; k < column + token.size(); ++k) {
            if (block.text().at(k).isSpace() && expected == TokenClass::Plain)
                continue;
            QVERIFY2(
                colourAt(block, k) == colourOf(expected),
                qPrintable(
                    QStringLiteral("column %1 of \"%2\": %3").arg(k).arg(block.text(), colourAt(block, k).name())));
        }
    }

    // Opening a block comment re-colours the lines after it, closing it
    // colours them back, and a plain edit touches only its own line.
    void editsRehighlightOnlyWhatChanges()
    {
        QTextDocument document;
        // 200 lines, each ending in a line comment; the trailing newline leaves an empty block
        // 200, so the document has 201 blocks.
        CountingHighlighter highlighter(&document, LanguageMode::Cpp);
        QString source;
        for (int k = 0; k < 200; ++k)
            source += QStringLiteral("int v%1 = %1; // line\n").arg(k);
        document.setPlainText(source);
        // Loading may leave slices queued, so the counter is not reset until all of them have run.
        QTRY_VERIFY(!highlighter.isPending());

        highlighter.blocksHighlighted = 0;
        QTextCursor cursor(document.findBlockByNumber(100));
        // Inserting one character inside a line that holds no open construct leaves that line's
        // end state unchanged, so only that block is expected to be rehighlighted.
        cursor.insertText(QStringLiteral("x"));
        QCOMPARE(highlighter.blocksHighlighted, 1);

        // The edited block and a budget after it at once, the rest in
        // slices, each block once.
        highlighter.blocksHighlighted = 0;
        cursor.setPosition(document.findBlockByNumber(50).position());
        cursor.insertText(QStringLiteral("/*"));
        // The edited block plus CodeHighlighter::blocksPerEdit following blocks are done
        // synchronously inside insertText; the rest stays queued.
        QCOMPARE(highlighter.blocksHighlighted, CodeHighlighter::blocksPerEdit + 1);
        QVERIFY(highlighter.isPending());
        QTRY_VERIFY(!highlighter.isPending());
        // Blocks 50 to 200 inclusive make 151, so each affected block was highlighted exactly once
        // across the synchronous pass and the slices.
        QCOMPARE(highlighter.blocksHighlighted, 151);
        QCOMPARE(colourAt(document.findBlockByNumber(150), 0), colourOf(TokenClass::Comment));

        cursor.setPosition(document.findBlockByNumber(60).position());
        cursor.insertText(QStringLiteral("*/"));
        QTRY_VERIFY(!highlighter.isPending());
        // Block 59 lies before the close and is still inside the comment.
        QCOMPARE(colourAt(document.findBlockByNumber(59), 0), colourOf(TokenClass::Comment));
        QCOMPARE(colourAt(document.findBlockByNumber(60), 2), colourOf(TokenClass::Type));
        QCOMPARE(colourAt(document.findBlockByNumber(150), 0), colourOf(TokenClass::Type));
    }

    // Edits while slices are still queued: once they are done, every block
    // has the colours a highlight from scratch gives.
    void editsDuringSlicesEndWithTheRightColours()
    {
        QTextDocument document;
        // 1000 lines, so the first edit leaves far more work than one synchronous budget and
        // slices stay queued while the next edits arrive.
        CodeHighlighter highlighter(&document, LanguageMode::Cpp);
        QString source;
        for (int k = 0; k < 1000; ++k)
            source += QStringLiteral("int v%1 = %1;\n").arg(k);
        document.setPlainText(source);
        QTextCursor cursor(document.findBlockByNumber(10));
        cursor.insertText(QStringLiteral("/*"));
        QVERIFY(highlighter.isPending());
        cursor.setPosition(document.findBlockByNumber(500).position());
        // These edits make the final text comment from block 10 to 500, code up to 700, comment
        // from 700 to 900, then code to the end.
        cursor.insertText(QStringLiteral("*/"));
        cursor.setPosition(document.findBlockByNumber(700).position());
        cursor.insertText(QStringLiteral("/*"));
        cursor.setPosition(document.findBlockByNumber(900).position());
        cursor.insertText(QStringLiteral("*/"));
        QTRY_VERIFY(!highlighter.isPending());

        QTextDocument fresh;
        CodeHighlighter reference(&fresh, LanguageMode::Cpp);
        fresh.setPlainText(document.toPlainText());
        QTRY_VERIFY(!reference.isPending());
        // Every block's format ranges must equal those of a document highlighted once from the
        // final text, so no queued slice may leave stale state.
        for (int k = 0; k < document.blockCount(); ++k)
            QCOMPARE(document.findBlockByNumber(k).layout()->formats(), fresh.findBlockByNumber(k).layout()->formats());
        // Column 4 of block 499 is inside the comment opened at block 10 and closed at block 500.
        QCOMPARE(colourAt(document.findBlockByNumber(499), 4), colourOf(TokenClass::Comment));
        QCOMPARE(colourAt(document.findBlockByNumber(600), 0), colourOf(TokenClass::Type));
        QCOMPARE(colourAt(document.findBlockByNumber(950), 0), colourOf(TokenClass::Type));
    }

    // The dark palette keeps the roles: each class its own colour, none of
    // them the light one.
    void darkPaletteRecoloursEveryRole()
    {
        QTextDocument document;
        CodeHighlighter highlighter(&document, LanguageMode::Cpp);
        // The text is highlighted before the palette changes, so setPalette must recolour blocks
        // that already exist.
        document.setPlainText(QStringLiteral("int x = 1; // note\n"));
        highlighter.setPalette(morvane::EditorPalette::Dark);
        const QColor darkType =
            morvane::tokenFormat(TokenClass::Type, morvane::EditorPalette::Dark).foreground().color();
        // Column 0 is the "int" keyword, which is in the Type class.
        QCOMPARE(colourAt(document.firstBlock(), 0), darkType);
        QVERIFY(darkType != colourOf(TokenClass::Type));
        for (TokenClass token : {TokenClass::Comment, TokenClass::Keyword, TokenClass::String, TokenClass::Meta,
                                 TokenClass::Doctag, TokenClass::Attr, TokenClass::Symbol}) {
            const QTextCharFormat &light = morvane::tokenFormat(token);
            const QTextCharFormat &dark = morvane::tokenFormat(token, morvane::EditorPalette::Dark);
            QVERIFY(dark.foreground().color() != light.foreground().color());
            // Readable on a dark background.
            QVERIFY2(dark.foreground().color().lightness() > 100, qPrintable(dark.foreground().color().name()));
        }
    }

    void modeChangeRecoloursTheDocument()
    {
        QTextDocument document;
        CodeHighlighter highlighter(&document, LanguageMode::Python);
        // In Python mode "//" is no comment, so column 0 carries no foreground and compares equal
        // to an invalid colour.
        document.setPlainText(QStringLiteral("// note\nlet x = 1;\n"));
        QCOMPARE(colourAt(document.firstBlock(), 0), QColor());
        highlighter.setMode(LanguageMode::Rust);
        // Checked right after setMode without waiting, so the mode switch recolours the document
        // synchronously.
        QCOMPARE(colourAt(document.firstBlock(), 0), colourOf(TokenClass::Comment));
        QCOMPARE(colourAt(document.findBlockByNumber(1), 0), colourOf(TokenClass::Keyword));
    }

    // Text that ends inside an open construct, or holds stray quotes and
    // marks, must highlight without reading past the line.
    void unfinishedConstructsAreSafe_data()
    {
        QTest::addColumn<LanguageMode>("mode");
        QTest::addColumn<QString>("source");
        // Each source ends inside an open construct or on a lone escape or mark, so a scanner must
        // stop at the end of the text.
        QTest::newRow("py open triple") << LanguageMode::Python << QStringLiteral("x = '''\n\\");
        QTest::newRow("py lone quote") << LanguageMode::Python << QStringLiteral("'\\\n@");
        QTest::newRow("cpp open raw") << LanguageMode::Cpp << QStringLiteral("R\"abc(\n\n)ab\"");
        QTest::newRow("cpp bad raw delimiter") << LanguageMode::Cpp << QStringLiteral("R\"a b(x)a b\"");
        QTest::newRow("cpp continued directive") << LanguageMode::Cpp << QStringLiteral("#define X \\\n  1 \\");
        QTest::newRow("cpp include unclosed") << LanguageMode::Cpp << QStringLiteral("#include <a");
        QTest::newRow("java open text block") << LanguageMode::Java << QStringLiteral("\"\"\"\n\\");
        QTest::newRow("js open template") << LanguageMode::JavaScript << QStringLiteral("`${a\n}`${");
        QTest::newRow("js open regex") << LanguageMode::JavaScript << QStringLiteral("x = /[/");
        QTest::newRow("go open raw") << LanguageMode::Go << QStringLiteral("`\n");
        // A braced unicode escape inside a quote, then quotes that open and never close.
        QTest::newRow("rust quotes") << LanguageMode::Rust << QStringLiteral("'\\u{1F600}\n'\n'");
        QTest::newRow("rust open raw") << LanguageMode::Rust << QStringLiteral("r###\"x\"##\nbr#");
        QTest::newRow("rust open attribute") << LanguageMode::Rust << QStringLiteral("#![a[b");
        QTest::newRow("rust deep comment") << LanguageMode::Rust << QStringLiteral("/*/*/*/*\n*/");
        // Each emoji is two UTF-16 code units, so a scan that steps one unit at a time may land
        // between them.
        QTest::newRow("surrogates") << LanguageMode::Rust << QStringLiteral("'😀' \"😀\" 😀");
    }
    void unfinishedConstructsAreSafe()
    {
        QFETCH(LanguageMode, mode);
        QFETCH(QString, source);
        QTextDocument document;
        CodeHighlighter highlighter(&document, mode);
        document.setPlainText(source);
        // Each prefix too: every cut of the text is a state the editor sees.
        for (int k = 0; k <= source.size(); ++k)
            document.setPlainText(source.left(k));
        // Reaching this check means every prefix was highlighted without crashing.
        QVERIFY(document.blockCount() >= 1);
    }
};

QTEST_MAIN(CodeHighlighterTest)
#include "tst_code_highlighter.moc"
