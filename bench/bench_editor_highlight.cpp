// Highlighting cost of the code editor on a 5,000-line C++ file: a full
// highlight from scratch and the re-highlight after one keystroke in the
// middle, each beside the bare cost of the same edit without a highlighter.
#include "features/question/presentation/widgets/editor/CodeEditorController.h"
#include "features/question/presentation/widgets/editor/CodeHighlighter.h"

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

// Median of several runs, in milliseconds.
double medianMs(int runs, const std::function<void()> &prepare, const std::function<void()> &measured)
{
    std::vector<double> times;
    for (int k = 0; k < runs; ++k) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        measured();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Setup {
    std::unique_ptr<QTextDocument> document;
};

Setup makeDocument(bool highlighted)
{
    Setup setup;
    setup.document = std::make_unique<QTextDocument>();
    // The layout is what reports edits; the highlighter would add it.
    setup.document->documentLayout();
    if (highlighted)
        new CodeHighlighter(setup.document.get(), LanguageMode::Cpp); // owned by the document
    return setup;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int lines = 5000;
    const QString text = cppFile(lines);
    const int runs = 15;

    Setup setup;
    const auto fresh = [&](bool highlighted) { return [&setup, highlighted] { setup = makeDocument(highlighted); }; };
    const auto setText = [&] { setup.document->setPlainText(text); };

    const double bareFull = medianMs(runs, fresh(false), setText);
    const double highlightedFull = medianMs(runs, fresh(true), setText);

    const auto ready = [&](bool highlighted) {
        return [&setup, &text, highlighted] {
            setup = makeDocument(highlighted);
            setup.document->setPlainText(text);
            // Laid out in full and edited once, as an open editor is.
            setup.document->documentLayout()->documentSize();
            QTextCursor(setup.document.get()).insertText(QStringLiteral(" "));
        };
    };
    const auto keystroke = [&] {
        QTextCursor cursor(setup.document->findBlockByNumber(lines / 2 + 4)); // inside square()
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(QStringLiteral("x"));
    };
    const double bareKey = medianMs(runs, ready(false), keystroke);
    const double highlightedKey = medianMs(runs, ready(true), keystroke);

    // A keystroke that opens a block comment: the lines up to the next */
    // change their state and are re-highlighted too.
    const auto openComment = [&] {
        QTextCursor cursor(setup.document->findBlockByNumber(lines / 2));
        cursor.insertText(QStringLiteral("/*"));
    };
    const double bareOpen = medianMs(runs, ready(false), openComment);
    const double highlightedOpen = medianMs(runs, ready(true), openComment);

    // The controller keeps a copy of the text on every edit.
    morvane::CodeEditorController controller;
    QTextDocument controlled;
    controller.attachDocument(&controlled);
    controller.setText(text);
    const double controllerKey = medianMs(runs, [] {}, [&] {
        QTextCursor cursor(controlled.findBlockByNumber(lines / 2 + 4));
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(QStringLiteral("x"));
    });

    std::printf("editor highlighting, %d-line C++ file (median of %d runs)\n", lines, runs);
    std::printf("%-44s %10s %10s %10s %8s\n", "case", "bare ms", "with ms", "extra ms", "goal ms");
    std::printf("%-44s %10.3f %10.3f %10.3f %8s\n", "set the whole text (highlight from scratch)", bareFull,
                highlightedFull, highlightedFull - bareFull, "50");
    std::printf("%-44s %10.3f %10.3f %10.3f %8s\n", "one keystroke in the middle", bareKey, highlightedKey,
                highlightedKey - bareKey, "2");
    std::printf("%-44s %10.3f %10.3f %10.3f %8s\n", "keystroke opening /* (up to the next */)", bareOpen,
                highlightedOpen, highlightedOpen - bareOpen, "-");
    std::printf("%-44s %10s %10.3f %10s %8s\n", "keystroke with controller and highlighter", "-", controllerKey,
                "-", "-");
    return 0;
}
