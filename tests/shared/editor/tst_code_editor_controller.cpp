/*
 * Tests CodeEditorController and the free editor helpers: the starting template and language
 * reset, how an unknown language id falls back, the exact text handed to runs, line counting,
 * insertion that replaces a selection, and the gutter width for a font size and line count. Many
 * cases run both with the controller alone and with a QTextDocument attached, and the controller
 * must give the same text and counts either way.
 */
#include "shared/editor/CodeEditorController.h"
#include "shared/editor/LineNumberGutter.h"
#include "support/TestTiming.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

using morvane::CodeEditorController;
using morvane::LanguageMode;

class CodeEditorControllerTest : public QObject
{
    Q_OBJECT
private slots:
    void startsWithThePython3Template()
    {
        CodeEditorController controller;
        QCOMPARE(controller.selectedLanguage(), QStringLiteral("python3"));
        QCOMPARE(controller.languageMode(), LanguageMode::Python);
        QCOMPARE(controller.text(), morvane::getDefaultCode(QStringLiteral("python3")));
        // The python3 template is three lines long.
        QCOMPARE(controller.lineCount(), 3);
    }

    // With and without an attached view document.
    void choosingTheSelectedLanguageStillResetsTheCode_data()
    {
        QTest::addColumn<bool>("attached");
        QTest::newRow("no view") << false;
        QTest::newRow("view") << true;
    }
    void choosingTheSelectedLanguageStillResetsTheCode()
    {
        QFETCH(bool, attached);
        CodeEditorController controller;
        QTextDocument document;
        if (attached)
            controller.attachDocument(&document);
        // Text that differs from the template, so that the reset can be seen.
        controller.setText(QStringLiteral("print(1)\nprint(2)\n"));
        // The spy is made after setText, so only the reset caused by choosing the language is
        // counted.
        QSignalSpy reset(&controller, &CodeEditorController::textReset);
        // Choosing the language that is already selected must still replace the typed text and
        // emit textReset exactly once.
        controller.chooseLanguage(QStringLiteral("python3"));
        QCOMPARE(controller.text(), morvane::getDefaultCode(QStringLiteral("python3")));
        QCOMPARE(reset.count(), 1);

        // Switching to cpp17 swaps in its eight-line template; with a document attached, the
        // document must show the controller's text.
        controller.chooseLanguage(QStringLiteral("cpp17"));
        QCOMPARE(controller.selectedLanguage(), QStringLiteral("cpp17"));
        QCOMPARE(controller.languageMode(), LanguageMode::Cpp);
        QCOMPARE(controller.text(), morvane::getDefaultCode(QStringLiteral("cpp17")));
        QCOMPARE(controller.lineCount(), 8);
        if (attached)
            QCOMPARE(document.toPlainText(), controller.text());
    }

    void unknownIdGetsTheFallbackAndIsKeptAsGiven()
    {
        CodeEditorController controller;
        // Two unknown ids in a row: the second simply replaces the first.
        controller.chooseLanguage(QStringLiteral("java"));
        controller.chooseLanguage(QStringLiteral("Kotlin 1.9"));
        // The unknown id is stored exactly as given, yet it maps to Python mode and a single-line
        // comment template.
        QCOMPARE(controller.selectedLanguage(), QStringLiteral("Kotlin 1.9"));
        QCOMPARE(controller.languageMode(), LanguageMode::Python);
        QCOMPARE(controller.text(), QStringLiteral("// 请在此输入代码\n"));
    }

    // What runs and the AI tutor get: separators become line feeds, and a
    // non-breaking space stays one.
    void exactTextOfTheDocument()
    {
        QTextDocument document;
        QTextCursor cursor(&document);
        // A line feed inserted through a cursor becomes a block break; editorText turns that and
        // the U+2028 separator into line feeds and leaves U+00A0 as it is.
        cursor.insertText(QStringLiteral("a\u00a0b\n"));
        cursor.insertText(QString(QChar::LineSeparator));
        cursor.insertText(QStringLiteral("\tc\n"));
        QCOMPARE(morvane::editorText(document), QStringLiteral("a\u00a0b\n\n\tc\n"));
        // An empty document gives an empty string, not a single line feed.
        QCOMPARE(morvane::editorText(QTextDocument()), QString());
    }

    // A pasted U+2028 becomes a real line break, so lines, gutter and the
    // back-to-top button count it.
    void lineSeparatorsBecomeLineBreaks()
    {
        CodeEditorController controller;
        QTextDocument document;
        controller.attachDocument(&document);
        controller.setText(QStringLiteral("x\n"));
        QTextCursor cursor(&document);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("a\u2028b\u2028c"));
        // QTRY_COMPARE polls until the separators have become block breaks: x plus a, b and c make
        // four blocks.
        QTRY_COMPARE(document.blockCount(), 4);
        QCOMPARE(controller.lineCount(), 4);
        QCOMPARE(controller.text(), QStringLiteral("x\na\nb\nc"));
        // The raw text must no longer contain U+2028, so the change is in the document itself and
        // not only in text().
        QVERIFY(!document.toRawText().contains(QChar::LineSeparator));
    }

    void lineCountOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        // The count is line feeds plus one: empty text is one line, and a final line feed opens a
        // second.
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("one line") << "a" << 1;
        QTest::newRow("final line feed") << "a\n" << 2;
        // 28 copies of "x\n" followed by a last x give 29 lines; 29 copies ending in a line feed
        // give 30.
        QTest::newRow("29 lines") << QString(QStringLiteral("x\n").repeated(28) + u'x') << 29;
        QTest::newRow("29 lines and a line feed") << QString(QStringLiteral("x\n").repeated(29)) << 30;
    }
    void lineCountOfText()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QCOMPARE(morvane::editorLineCount(text), lines);
        CodeEditorController controller;
        QTextDocument document;
        controller.attachDocument(&document);
        // The controller's count must agree with editorLineCount when the text passes through an
        // attached document.
        controller.setText(text);
        QCOMPARE(controller.lineCount(), lines);
    }

    void insertTextReplacesTheSelection_data()
    {
        QTest::addColumn<bool>("attached");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        // Replacing 2 to 5 of "abcdefgh" with "(" puts the caret at 3, in either direction; a
        // caret at the end, no selection (-1) or a range past the end all append, which puts the
        // caret at 9.
        QTest::newRow("selection") << true << 2 << 5 << "a(b" << 3;
        QTest::newRow("reversed selection") << true << 5 << 2 << "a(b" << 3;
        QTest::newRow("caret at end appends") << true << 8 << 8 << "abcdefgh(" << 9;
        QTest::newRow("no selection appends") << true << -1 << -1 << "abcdefgh(" << 9;
        QTest::newRow("out of range appends") << true << 99 << 120 << "abcdefgh(" << 9;
        QTest::newRow("no view, selection") << false << 2 << 5 << "a(b" << 3;
        QTest::newRow("no view, no selection") << false << -1 << -1 << "abcdefgh(" << 9;
    }
    void insertTextReplacesTheSelection()
    {
        QFETCH(bool, attached);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, text);
        QFETCH(int, caret);
        CodeEditorController controller;
        QTextDocument document;
        if (attached)
            controller.attachDocument(&document);
        controller.setText(QStringLiteral("abcdefgh"));
        // The selection runs from 2 to 5: "cde" becomes "(".
        const QString expected = start == 2 || start == 5 ? QStringLiteral("ab(fgh") : text;
        // insertText returns the caret position just after the inserted text.
        QCOMPARE(controller.insertText(QStringLiteral("("), start, end), caret);
        QCOMPARE(controller.text(), expected);
    }

    void insertedLineFeedIsALine()
    {
        CodeEditorController controller;
        QTextDocument document;
        controller.attachDocument(&document);
        controller.setText(QStringLiteral("ab"));
        // A line feed inserted at 1 puts the caret at 2 and splits "ab" into two lines.
        QCOMPARE(controller.insertText(QStringLiteral("\n"), 1, 1), 2);
        QCOMPARE(controller.text(), QStringLiteral("a\nb"));
        QCOMPARE(controller.lineCount(), 2);
    }

    // The text outlives the view: a rebuilt layout shows what was typed.
    void textSurvivesTheViewsDocument()
    {
        CodeEditorController controller;
        auto first = std::make_unique<QTextDocument>();
        controller.attachDocument(first.get());
        // A cursor made on a document starts at position 0, so the typed text lands before the
        // template.
        QTextCursor(first.get()).insertText(QStringLiteral("typed "));
        // Deletes the attached document while the controller still has it; text() afterwards must
        // still hold what was typed.
        first.reset();
        QCOMPARE(controller.text(), QStringLiteral("typed ") + morvane::getDefaultCode(QStringLiteral("python3")));
        QTextDocument second;
        // A newly attached document is filled from the controller's text.
        controller.attachDocument(&second);
        QCOMPARE(second.toPlainText(), controller.text());
        // Still three lines, since the typing added no line feed.
        QCOMPARE(controller.lineCount(), 3);
    }

    void gutterWidth_data()
    {
        QTest::addColumn<qreal>("fontSize");
        QTest::addColumn<int>("lines");
        QTest::addColumn<qreal>("width");
        // The expected widths follow max(32, 12 + 0.72 × font size × digits), counting at least
        // two digits: 14 px and 100 lines give 12 + 0.72·14·3 = 42.24, 99 and 9 lines at 24 px
        // both give 46.56, and 9 lines at 12 px hit the floor of 32.
        QTest::newRow("12 px, 9 lines") << 12.0 << 9 << 32.0;
        QTest::newRow("12 px, 100 lines") << 12.0 << 100 << 37.92;
        QTest::newRow("12 px, 10000 lines") << 12.0 << 10000 << 55.2;
        QTest::newRow("14 px, 9 lines") << 14.0 << 9 << 32.16;
        QTest::newRow("14 px, 100 lines") << 14.0 << 100 << 42.24;
        QTest::newRow("14 px, 10000 lines") << 14.0 << 10000 << 62.4;
        QTest::newRow("24 px, 9 lines") << 24.0 << 9 << 46.56;
        QTest::newRow("24 px, 100 lines") << 24.0 << 100 << 63.84;
        QTest::newRow("24 px, 10000 lines") << 24.0 << 10000 << 98.4;
        QTest::newRow("24 px, 99 lines") << 24.0 << 99 << 46.56;
    }
    void gutterWidth()
    {
        QFETCH(qreal, fontSize);
        QFETCH(int, lines);
        QFETCH(qreal, width);
        // QCOMPARE compares qreal values fuzzily, so a result like 37.92 need not match bit for
        // bit.
        QCOMPARE(morvane::editorGutterWidth(lines, fontSize), width);
    }
};

// Creates the Qt application and runs each private slot as a test, with its _data rows.
QTEST_MAIN(CodeEditorControllerTest)
#include "tst_code_editor_controller.moc"
