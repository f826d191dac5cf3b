// Highlighting cost of the code editor on 5,000-line files: a full highlight
// from scratch, one keystroke in the middle, and keystrokes that open a
// comment or string with no end below, each beside the same edit of a
// document without a highlighter. The keystrokes time what the edit blocks;
// colours still queued in slices show as "all done".
#include "shared/editor/CodeHighlighter.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using morvane::CodeHighlighter;
using morvane::LanguageMode;

namespace {

QString cppFile(int lines)
{
    static const char *const chunk[] = {
        "#include <vector>",
        "/* A block comment that runs",
        "   over two lines with \"quotes\" */",
        "template <typename T> struct Box { T value; };",
        "static int square(int x) { return x * x; } // inline helper",
        "int main() {",
        "    std::vector<long> v{1, 2, 3, 0x1F, 1'000};",
        "    const char *s = \"a // not a comment\"; char c = '\\n';",
        "    for (auto &e : v) e = square(static_cast<int>(e)) + 42u;",
        "    auto raw = R\"x(raw \"text\")x\"; if (v.empty()) return 1;",
        "    return v.size() > 3 ? 0 : -1;",
        "}",
    };
    const int chunkLines = int(std::size(chunk));
    QString text;
    text.reserve(lines * 48);
    for (int k = 0; k < lines; ++k) {
        text += QString::fromUtf8(chunk[k % chunkLines]);
        text += u'\n';
    }
    return text;
}

QString pythonFile(int lines)
{
    static const char *const chunk[] = {
        "import sys",
        "def square(x):",
        "    \"\"\"Doc string that runs",
        "    over two lines.\"\"\"",
        "    return x * x  # inline helper",
        "class Box:",
        "    def __init__(self, value=None):",
        "        self.value = [1, 2, 3, 0x1F, 1_000]",
        "        s = 'a # not a comment'; t = f\"{value!r}\"",
        "    @property",
        "    def size(self): return len(self.value) if self.value else -1",
        "",
    };
    QString text;
    for (int k = 0; k < lines; ++k) {
        text += QString::fromUtf8(chunk[k % int(std::size(chunk))]);
        text += u'\n';
    }
    return text;
}

struct Setup
{
    std::unique_ptr<QTextDocument> document;
    CodeHighlighter *highlighter = nullptr; // owned by the document
};

Setup makeDocument(bool highlighted, LanguageMode mode)
{
    Setup setup;
    setup.document = std::make_unique<QTextDocument>();
    // The layout is what reports edits; the highlighter would add it.
    setup.document->documentLayout();
    if (highlighted)
        setup.highlighter = new CodeHighlighter(setup.document.get(), mode);
    return setup;
}

// Lets queued highlighting slices run to the end.
void drain(const Setup &setup)
{
    while (setup.highlighter && setup.highlighter->isPending())
        QCoreApplication::processEvents();
}

double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Case
{
    const char *name;
    const char *figure; // null: no figure of its own
    double goal;
    double bare = 0; // median ms without a highlighter
    double with = 0; // median ms with one (what the edit blocks)
    double finished = 0; // median ms until the last slice is done
    double ratio() const { return with / bare; }
};

// Runs `prepare` + `measured` with and without a highlighter, alternately,
// `runs` times each. With `undo`, each run times `repeats` edits in the one
// prepared document, undoing each after its colours are done, so a figure
// is the median of many keystrokes rather than of a few milliseconds once.
void measure(Case &c, int runs, LanguageMode mode, const std::function<void(Setup &)> &prepare,
             const std::function<void(Setup &)> &measured, int repeats = 1)
{
    std::vector<double> bare, with, finished;
    for (int k = 0; k < 2 * runs; ++k) {
        const bool highlighted = k % 2 == 1;
        Setup setup = makeDocument(highlighted, mode);
        prepare(setup);
        drain(setup);
        for (int r = 0; r < repeats; ++r) {
            QElapsedTimer timer;
            timer.start();
            measured(setup);
            (highlighted ? with : bare).push_back(ms(timer));
            drain(setup);
            if (highlighted)
                finished.push_back(ms(timer));
            if (repeats > 1) {
                setup.document->undo();
                drain(setup);
            }
        }
    }
    c.bare = median(bare);
    c.with = median(with);
    c.finished = median(finished);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int lines = 5000;
    const QString cpp = cppFile(lines);
    const QString python = pythonFile(lines);
    const int runs = 15;
    // Keystrokes timed in each run of a keystroke case.
    const int keys = 20;

    // Laid out in full and edited once, as an open editor is.
    const auto opened = [](const QString &text) {
        return [&text](Setup &setup) {
            setup.document->setPlainText(text);
            drain(setup);
            setup.document->documentLayout()->documentSize();
            QTextCursor(setup.document.get()).insertText(QStringLiteral(" "));
        };
    };
    const auto typeAt = [](int block, const QString &typed, bool atEnd) {
        return [block, typed, atEnd](Setup &setup) {
            QTextCursor cursor(setup.document->findBlockByNumber(block));
            if (atEnd)
                cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.insertText(typed);
        };
    };

    Case full{"set the whole text (until every block is coloured)", "highlight_full", 3};
    measure(
        full, runs, LanguageMode::Cpp, [](Setup &) {},
        [&](Setup &setup) {
            setup.document->setPlainText(cpp);
            drain(setup);
        });
    Case key{"one keystroke in the middle", "highlight_key", 2};
    measure(key, runs, LanguageMode::Cpp, opened(cpp), typeAt(lines / 2 + 4, QStringLiteral("x"), true), keys);
    // Keystrokes that open a construct with no closing mark below: every
    // later block changes its state.
    Case openComment{"keystroke opening /* with no */ below", nullptr, 2};
    QString cppOpen = cpp;
    cppOpen.replace(QStringLiteral("/*"), QStringLiteral("//")).replace(QStringLiteral("*/"), QString());
    measure(openComment, runs, LanguageMode::Cpp, opened(cppOpen), typeAt(lines / 2, QStringLiteral("/*"), false),
            keys);
    Case openTriple{"keystroke opening a Python \"\"\" with none below", nullptr, 2};
    QString pythonOpen = python;
    pythonOpen.replace(QStringLiteral("\"\"\""), QStringLiteral("''"));
    measure(openTriple, runs, LanguageMode::Python, opened(pythonOpen),
            typeAt(lines / 2, QStringLiteral("\"\"\""), false), keys);

    std::printf("editor highlighting, %d-line files, median of %d interleaved runs each (keystrokes: %d a run)\n",
                lines, runs, keys);
    std::printf("%-52s %9s %9s %7s %12s\n", "case", "bare ms", "with ms", "ratio", "all done ms");
    for (const Case *c : {&full, &key, &openComment, &openTriple})
        std::printf("%-52s %9.3f %9.3f %6.2fx %12.3f\n", c->name, c->bare, c->with, c->ratio(), c->finished);
    const double unclosed = std::max(openComment.ratio(), openTriple.ratio());
    std::printf("figure highlight_full: %.2fx (goal <= %.0f)\n", full.ratio(), full.goal);
    std::printf("figure highlight_key: %.2fx (goal <= %.0f)\n", key.ratio(), key.goal);
    std::printf("figure highlight_unclosed: %.2fx (goal <= %.0f)\n", unclosed, openComment.goal);
    return 0;
}
