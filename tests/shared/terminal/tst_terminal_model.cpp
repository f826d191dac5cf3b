/*
 * Drives TerminalModel through its public calls: text and raw bytes go in through write and
 * writeBytes, and the tests read back cells, line text, the cursor, the scroll-back and the
 * signals changed, resized, caughtUp and output. Row 0 is the screen's top, and negative rows
 * reach into the scroll-back. lineId plus a column makes a point that stays on its text while
 * lines scroll. Large inputs are worked off over several turns of the event loop, so those checks
 * wait with QTRY. The last tests go the other way, with keys, pastes and query answers leaving
 * through output.
 */
#include "shared/terminal/TerminalModel.h"
#include "support/TestTiming.h"

#include <QSignalSpy>
#include <QTest>

using namespace morvane;

namespace {

TerminalColor indexed(int index)
{
    // Builds the colour the model stores for a palette entry; the third field, which holds RGB
    // values, stays 0.
    return TerminalColor{TerminalColor::Indexed, quint8(index), 0};
}

// Collects each output emission made while action runs; the connection is cut before returning
// because the lambda holds a reference to the local list.
QStringList outputsOf(TerminalModel &model, const std::function<void()> &action)
{
    QStringList outputs;
    const auto connection =
        QObject::connect(&model, &TerminalModel::output, [&outputs](const QString &text) { outputs << text; });
    action();
    QObject::disconnect(connection);
    return outputs;
}

void writeLines(TerminalModel &model, int from, int count)
{
    QString text;
    for (int i = from; i < from + count; ++i)
        text += QStringLiteral("line %1\r\n").arg(i);
    model.write(text);
}

} // namespace

class TerminalModelTest : public QObject
{
    Q_OBJECT
private slots:
    void readsColoursAndAttributes()
    {
        TerminalModel model;
        // Every coloured letter is followed by a space, so the letters sit at even columns 0 to 10
        // and z lands at 11.
        model.write(QStringLiteral("\x1b[31mr\x1b[0m \x1b[38;5;82mg\x1b[0m \x1b[38;2;10;20;30mt\x1b[0m "
                                   "\x1b[48;5;226mb\x1b[0m \x1b[1;4;7mB\x1b[0m \x1b[91mh\x1b[0mz"));
        QCOMPARE(model.cellAt(0, 0).ch, U'r');
        QCOMPARE(model.cellAt(0, 0).fg, indexed(1));
        QCOMPARE(model.cellAt(0, 2).fg, indexed(82));
        // RGB 10, 20, 30 is packed as 0x0a141e, with the red byte highest.
        QCOMPARE(model.cellAt(0, 4).fg, (TerminalColor{TerminalColor::Rgb, 0, 0x0a141e}));
        QCOMPARE(model.cellAt(0, 6).bg, indexed(226));
        QCOMPARE(model.cellAt(0, 6).fg, TerminalColor{});
        const TerminalCell styled = model.cellAt(0, 8);
        QVERIFY(styled.has(TerminalCell::Bold) && styled.has(TerminalCell::Underline)
                && styled.has(TerminalCell::Reverse));
        // SGR 91 is stored as palette index 9.
        QCOMPARE(model.cellAt(0, 10).fg, indexed(9));
        const TerminalCell plain = model.cellAt(0, 11);
        QCOMPARE(plain.ch, U'z');
        QCOMPARE(plain.fg, TerminalColor{});
        QCOMPARE(plain.attrs, quint8(0));
    }

    void movesTheCursor()
    {
        TerminalModel model;
        // The position is one-based, so 5;10 puts X at row 4, column 9, and printing it leaves the
        // cursor at column 10.
        model.write(QStringLiteral("\x1b[5;10HX"));
        QCOMPARE(model.cellAt(4, 9).ch, U'X');
        QCOMPARE(model.cursorRow(), 4);
        QCOMPARE(model.cursorColumn(), 10);
        // Up 2 from row 4 and left 3 from column 10 put Y at row 2, column 7.
        model.write(QStringLiteral("\x1b[2A\x1b[3DY\x1b[K"));
        QCOMPARE(model.cellAt(2, 7).ch, U'Y');
        // A bare LF moves down without going back to the first column.
        model.write(QStringLiteral("\x1b[H\x1b[2Jab\ncd"));
        QCOMPARE(model.lineText(0), QStringLiteral("ab"));
        QCOMPARE(model.lineText(1), QStringLiteral("  cd"));
        model.write(QStringLiteral("\x1b[?25l"));
        QVERIFY(!model.cursorVisible());
        model.write(QStringLiteral("\x1b[?1049h"));
        QVERIFY(model.altScreen());
    }

    void keepsWideCharactersInTwoCells()
    {
        TerminalModel model;
        model.write(QStringLiteral("中文|e\u0301!"));
        QCOMPARE(model.cellAt(0, 0).ch, U'中');
        QCOMPARE(model.cellAt(0, 0).width, quint8(2));
        QCOMPARE(model.cellAt(0, 1).width, quint8(0));
        QCOMPARE(model.cellAt(0, 2).ch, U'文');
        QCOMPARE(model.cellAt(0, 4).ch, U'|');
        QCOMPARE(model.cellText(0, 5), QStringLiteral("e\u0301"));
        QCOMPARE(model.lineText(0), QStringLiteral("中文|e\u0301!"));
        // A range that starts on the second half of a character adds no blank.
        QCOMPARE(model.text({model.lineId(0), 1}, {model.lineId(0), 5}), QStringLiteral("文|"));
    }

    void keepsItsOwnScrollback()
    {
        TerminalModel model;
        QSignalSpy changed(&model, &TerminalModel::changed);
        writeLines(model, 0, 30);
        QVERIFY(changed.count() >= 1);
        // Thirty lines plus the blank cursor line make 31 rows, and 7 of them go to the
        // scroll-back, so the starting screen has 24 rows.
        QCOMPARE(model.scrollbackSize(), 7);
        QCOMPARE(model.lineText(-7), QStringLiteral("line 0"));
        QCOMPARE(model.lineText(-1), QStringLiteral("line 6"));
        QCOMPARE(model.lineText(0), QStringLiteral("line 7"));
        // Row -100 lies beyond the 7 stored lines and reads as an empty cell.
        QCOMPARE(model.cellAt(-100, 0).ch, char32_t(0));

        // Points stay on their text while lines scroll away.
        const TerminalPoint from{model.lineId(-6), 0};
        const TerminalPoint to{model.lineId(-5), 6};
        writeLines(model, 30, 10);
        QCOMPARE(model.text(from, to), QStringLiteral("line 1\nline 2"));
        // The two points may be given in either order.
        QCOMPARE(model.text(to, from), QStringLiteral("line 1\nline 2"));

        // A flood is worked off over a few turns of the event loop.
        writeLines(model, 40, TerminalModel::scrollbackLimit + 50);
        QTRY_COMPARE(model.backlog(), 0);
        // The oldest lines are dropped, so the scroll-back stops at its limit.
        QCOMPARE(model.scrollbackSize(), TerminalModel::scrollbackLimit);
        QVERIFY(model.text(from, to).isEmpty()); // dropped with the oldest lines
    }

    // Full-screen programs scroll parts of the screen and edit inside lines.
    void scrollsRegionsAndEditsLines()
    {
        TerminalModel model;
        // Six rows of 20 columns hold the five lines at rows 0 to 4.
        model.resize(20, 6, 0, 0);
        model.write(QStringLiteral("top\r\na\r\nb\r\nc\r\nbottom"));
        // Rows 2-4 scroll on their own; nothing goes to the scroll-back.
        model.write(QStringLiteral("\x1b[2;4r\x1b[4;1H\nnew"));
        QCOMPARE(model.lineText(0), QStringLiteral("top"));
        QCOMPARE(model.lineText(1), QStringLiteral("b"));
        QCOMPARE(model.lineText(2), QStringLiteral("c"));
        QCOMPARE(model.lineText(3), QStringLiteral("new"));
        QCOMPARE(model.lineText(4), QStringLiteral("bottom"));
        QCOMPARE(model.scrollbackSize(), 0);
        // Reverse index at the region's top moves it down.
        model.write(QStringLiteral("\x1b[2;1H\x1bM"));
        QCOMPARE(model.lineText(1), QString());
        QCOMPARE(model.lineText(2), QStringLiteral("b"));
        QCOMPARE(model.lineText(4), QStringLiteral("bottom"));
        // Inserting and deleting characters move part of a line.
        model.write(QStringLiteral("\x1b[r\x1b[1;1Habcdef\x1b[1;3H\x1b[2@"));
        QCOMPARE(model.lineText(0), QStringLiteral("ab  cdef"));
        // Deleting three cells at column 0 removes a, b and one blank and pulls the rest left.
        model.write(QStringLiteral("\x1b[1;1H\x1b[3P"));
        QCOMPARE(model.lineText(0), QStringLiteral(" cdef"));
        // The alternate screen has its own cells and gives the main ones back.
        model.write(QStringLiteral("\x1b[?1049h\x1b[2J\x1b[1;1Hfull"));
        QCOMPARE(model.lineText(0), QStringLiteral("full"));
        model.write(QStringLiteral("\x1b[?1049l"));
        QCOMPARE(model.lineText(0), QStringLiteral(" cdef"));
    }

    // The view repaints only the rows a write touched.
    void reportsDamagedRows()
    {
        TerminalModel model;
        model.write(QStringLiteral("\x1b[5;1H"));
        std::pair<int, int> damage;
        // damagedRows is read inside the changed handler, so each check shows that the signal
        // fired before write returned.
        connect(&model, &TerminalModel::changed, this, [&] { damage = model.damagedRows(); });
        model.write(QStringLiteral("x"));
        QCOMPARE(damage, (std::pair<int, int>{4, 4}));
        model.write(QStringLiteral("\x1b[8;1Hy"));
        QCOMPARE(damage, (std::pair<int, int>{4, 7})); // the cursor left row 4
        model.write(QStringLiteral("\x1b[24;1H\n"));
        QCOMPARE(damage, (std::pair<int, int>{0, 23})); // a scroll moves every row
    }

    // A drained source's output is all on the screen once the backlog is
    // worked off; more output first means the source had not stopped.
    void catchesUpWithADrainedSource()
    {
        TerminalModel model;
        QSignalSpy caughtUp(&model, &TerminalModel::caughtUp);
        model.sourceDrained();
        QCOMPARE(caughtUp.count(), 1); // nothing was waiting

        QByteArray lines;
        // About one megabyte of coloured lines, more than writeBytes works off before it returns,
        // as the next check shows.
        for (int i = 0; lines.size() < 1024 * 1024; ++i)
            lines += "\x1b[32mline\x1b[0m " + QByteArray::number(i) + "\r\n";
        model.writeBytes(lines + "last");
        QVERIFY(model.backlog() > 0);
        // caughtUp waits until the backlog is gone, so right after the call the count is still 1.
        model.sourceDrained();
        QCOMPARE(caughtUp.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(caughtUp.count(), 2, test::scaledMs(20000));
        QCOMPARE(model.backlog(), 0);
        QCOMPARE(model.lineText(model.cursorRow()), QStringLiteral("last"));

        model.writeBytes(lines);
        model.sourceDrained();
        // These bytes arrive after sourceDrained, so finishing this backlog must not emit caughtUp
        // again.
        model.writeBytes("more");
        QTRY_COMPARE_WITH_TIMEOUT(model.backlog(), 0, test::scaledMs(20000));
        QTest::qWait(test::scaledMs(10)); // nothing more: no third catch-up signal
        QCOMPARE(caughtUp.count(), 2);
    }

    void resizesAndReportsRealChanges()
    {
        TerminalModel model;
        QSignalSpy resized(&model, &TerminalModel::resized);
        writeLines(model, 0, 30);
        // Asking for the grid the model already has emits nothing.
        model.resize(80, 24, 640, 384);
        QCOMPARE(resized.count(), 0);

        // More rows bring lines back from the scroll-back.
        model.resize(100, 28, 800, 448);
        QCOMPARE(resized.count(), 1);
        QCOMPARE(resized.first(), (QVariantList{100, 28, 800, 448}));
        QCOMPARE(model.columns(), 100);
        QCOMPARE(model.rows(), 28);
        QCOMPARE(model.scrollbackSize(), 3);
        QCOMPARE(model.lineText(-3), QStringLiteral("line 0"));
        QCOMPARE(model.lineText(0), QStringLiteral("line 3"));

        model.resize(10, 5, 0, 0);
        // With five rows, the blank cursor line stays at the bottom, on row 4.
        QCOMPARE(model.lineText(4), QString());
        // Zero and negative sizes are raised to a 1 by 1 grid.
        model.resize(0, -3, 0, 0);
        QCOMPARE(model.columns(), 1);
        QCOMPARE(model.rows(), 1);
    }

    // Bytes that crashed or hung libvterm, or lost text, from any host.
    void survivesHostileInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        // Unlike the input-filter test's helper, every parameter here is 1, so csi(3, ';', "Hok")
        // is ESC [ 1;1;1 H ok, and however many parameters the model keeps, the cursor still goes
        // home before ok.
        const auto csi = [](int count, char separator, const char *final) {
            QByteArray bytes("\x1b[");
            for (int i = 0; i < count; ++i)
                bytes += QByteArray(i ? 1 : 0, separator) + "1";
            return bytes + final;
        };
        QTest::newRow("17 parameters") << csi(17, ';', "Hok") << "ok" << 2;
        QTest::newRow("40 parameters") << csi(40, ';', "Hok") << "ok" << 2;
        QTest::newRow("51 parameters") << csi(51, ';', "Hok") << "ok" << 2;
        QTest::newRow("17 sub-parameters") << "ok" + csi(17, ':', "m") << "ok" << 2;
        QTest::newRow("repeat first") << QByteArray("\x1b[b\x1b[5bok") << "ok" << 2;
        // A column of -1 skips the line check and leaves only the check that the terminal goes on.
        QTest::newRow("repeat after a lone mark") << QByteArray("\xcc\x81\x1b[3bok") << QString() << -1;
        QTest::newRow("repeat after text") << QByteArray("ab\x1b[2b") << "abbb" << 4;
        QTest::newRow("U+0080 then a letter") << QByteArray("x\xc2\x80yz") << "xyz" << 3;
        QTest::newRow("U+009B then a letter") << QByteArray("x\xc2\x9byz") << "xyz" << 3;
        QTest::newRow("U+0080 split by a control") << QByteArrayLiteral("x\xc2\x00\x80yz") << "xyz" << 3;
        QTest::newRow("U+0080 after a cut-short one") << QByteArray("x\xc2\xc2\x80yz") << "x\uFFFDyz" << 4;
        QTest::newRow("U+0085 split by an escape") << QByteArray("x\xc2\x1b[1m\x85yz") << "xyz" << 3;
        // The huge leftward move stops at column 0, so ! overwrites a and the cursor ends at
        // column 1.
        QTest::newRow("a huge count") << QByteArray("ab\x1b[99999999999999999999999D!") << "!b" << 1;
        QTest::newRow("17 parameters after an intermediate")
            << csi(17, ';', "Hok").replace("\x1b[", "\x1b*[") << "ok" << 2;
        QTest::newRow("repeat first after an intermediate") << QByteArray("\x1b-[bok") << "ok" << 2;
        // The second escape cancels the first, the bare repeat that follows has nothing to repeat
        // and is dropped, and [b prints as text.
        QTest::newRow("escape twice, then a repeat") << QByteArray("\x1b\x1b[b[b") << "[b" << 2;
    }

    void survivesHostileInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, line);
        QFETCH(int, column);
        TerminalModel model;
        model.writeBytes(bytes);
        if (column >= 0) {
            QCOMPARE(model.lineText(0), line);
            QCOMPARE(model.cursorColumn(), column);
        }
        // The terminal goes on as before.
        model.write(QStringLiteral("\r\nnext"));
        QCOMPARE(model.lineText(model.cursorRow()), QStringLiteral("next"));
    }

    // A shorter screen never pushes the cursor's own line away.
    void resizeKeepsTheCursorOnTheScreen_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cursorRow");
        QTest::addColumn<QString>("topLine");
        QTest::newRow("cursor at the top") << "\x1b[H" << 3 << 0 << "next 0";
        // The cursor on row 2 becomes the top row, so the two lines above it move into the
        // scroll-back.
        QTest::newRow("cursor in the middle") << "\x1b[3;1H" << 3 << 0 << "next 2";
        QTest::newRow("cursor below the text") << QString() << 3 << 2 << "line 3";
        QTest::newRow("one row") << "\x1b[2;1H" << 1 << 0 << "next 1";
    }

    void resizeKeepsTheCursorOnTheScreen()
    {
        QFETCH(QString, before);
        QFETCH(int, rows);
        QFETCH(int, cursorRow);
        QFETCH(QString, topLine);
        TerminalModel model;
        writeLines(model, 0, 5);
        model.write(before);
        model.resize(80, rows, 0, 0);
        QCOMPARE(model.cursorRow(), cursorRow);
        model.write(QStringLiteral("next"));
        QCOMPARE(model.lineText(0), topLine);
        QVERIFY(model.lineText(model.cursorRow()).startsWith(QStringLiteral("next")));
    }

    // A region set for a taller screen must not outlive a resize to fewer rows.
    void aScrollingRegionBelowAShorterScreen_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("rows");
        QTest::newRow("region from row 3, one row left") << QByteArray("\x1b[3r") << 1;
        QTest::newRow("region from row 10, three rows left") << QByteArray("\x1b[10;20r\x1b[12;1H") << 3;
    }

    void aScrollingRegionBelowAShorterScreen()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, rows);
        TerminalModel model;
        model.writeBytes(bytes);
        model.resize(80, rows, 0, 0);
        QVERIFY(model.cursorRow() >= 0 && model.cursorRow() < rows);
        // Three line feeds push against the bottom, and the cursor must stay inside the new rows
        // with ok landing on its line.
        model.writeBytes("\n\n\nok");
        QVERIFY(model.cursorRow() < rows);
        QVERIFY(model.lineText(model.cursorRow()).endsWith(QStringLiteral("ok")));
    }

    void encodesKeys_data()
    {
        QTest::addColumn<QString>("prelude");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bytes");
        const int ctrl = Qt::ControlModifier;
        const int alt = Qt::AltModifier;
        // ESC [ ? 1 h turns on application cursor mode, after which the arrow keys start with ESC
        // O instead of ESC [.
        const QString appCursor = QStringLiteral("\x1b[?1h");
        QTest::newRow("up") << "" << int(Qt::Key_Up) << 0 << ""
                            << "\x1b[A";
        QTest::newRow("up app mode") << appCursor << int(Qt::Key_Up) << 0 << ""
                                     << "\x1bOA";
        QTest::newRow("left") << "" << int(Qt::Key_Left) << 0 << ""
                              << "\x1b[D";
        QTest::newRow("right app mode") << appCursor << int(Qt::Key_Right) << 0 << ""
                                        << "\x1bOC";
        // Ctrl adds the modifier parameter 5 to the arrow's sequence.
        QTest::newRow("ctrl up") << "" << int(Qt::Key_Up) << ctrl << ""
                                 << "\x1b[1;5A";
        QTest::newRow("enter") << "" << int(Qt::Key_Return) << 0 << "\r"
                               << "\r";
        QTest::newRow("keypad enter") << "" << int(Qt::Key_Enter) << 0 << "\r"
                                      << "\r";
        // Backspace sends DEL, not the \b text that Qt supplies.
        QTest::newRow("backspace") << "" << int(Qt::Key_Backspace) << 0 << "\b"
                                   << "\x7f";
        QTest::newRow("tab") << "" << int(Qt::Key_Tab) << 0 << "\t"
                             << "\t";
        QTest::newRow("backtab") << "" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << ""
                                 << "\x1b[Z";
        QTest::newRow("escape") << "" << int(Qt::Key_Escape) << 0 << "\x1b"
                                << "\x1b";
        QTest::newRow("home") << "" << int(Qt::Key_Home) << 0 << ""
                              << "\x1b[H";
        QTest::newRow("delete") << "" << int(Qt::Key_Delete) << 0 << ""
                                << "\x1b[3~";
        QTest::newRow("page up") << "" << int(Qt::Key_PageUp) << 0 << ""
                                 << "\x1b[5~";
        QTest::newRow("f1") << "" << int(Qt::Key_F1) << 0 << ""
                            << "\x1bOP";
        QTest::newRow("f5") << "" << int(Qt::Key_F5) << 0 << ""
                            << "\x1b[15~";
        QTest::newRow("ctrl c") << "" << int(Qt::Key_C) << ctrl << "\x03"
                                << "\x03";
        QTest::newRow("ctrl m") << "" << int(Qt::Key_M) << ctrl << "\r"
                                << "\r";
        QTest::newRow("ctrl [") << "" << int(Qt::Key_BracketLeft) << ctrl << ""
                                << "\x1b";
        // Ctrl with space gives a single NUL character.
        QTest::newRow("ctrl space") << "" << int(Qt::Key_Space) << ctrl << "" << QString(QChar(0));
        // Alt puts ESC in front of what the key would send without it, here Ctrl-X's 0x18.
        QTest::newRow("ctrl alt x") << "" << int(Qt::Key_X) << (ctrl | alt) << ""
                                    << "\x1b\x18";
        QTest::newRow("alt a") << "" << int(Qt::Key_A) << alt << "a"
                               << "\x1b"
                                  "a";
        QTest::newRow("shift letter") << "" << int(Qt::Key_A) << int(Qt::ShiftModifier) << "A"
                                      << "A";
        // With no key code, the typed text itself is sent.
        QTest::newRow("chinese") << "" << 0 << 0 << "中"
                                 << "中";
    }

    void encodesKeys()
    {
        QFETCH(QString, prelude);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, bytes);
        TerminalModel model;
        model.write(prelude);
        bool handled = false;
        const QStringList outputs =
            outputsOf(model, [&] { handled = model.keyPress(key, Qt::KeyboardModifiers(modifiers), text); });
        QVERIFY(handled);
        // Each key must give exactly one output emission.
        QCOMPARE(outputs, QStringList{bytes});
    }

    void ignoresKeysWithoutMeaning()
    {
        TerminalModel model;
        const QStringList outputs = outputsOf(model, [&] {
            QVERIFY(!model.keyPress(Qt::Key_Shift, Qt::ShiftModifier, QString()));
            QVERIFY(!model.keyPress(Qt::Key_Control, Qt::ControlModifier, QString()));
        });
        QVERIFY(outputs.isEmpty());
    }

    void pastesInOneBatch()
    {
        TerminalModel model;
        // CRLF and a bare LF both become a single CR, and the whole paste goes out in one
        // emission.
        QCOMPARE(outputsOf(model, [&] { model.paste(QStringLiteral("ls\r\ncd 中\n")); }), QStringList{"ls\rcd 中\r"});
        // Mode 2004 turns on bracketed paste, which wraps the text in ESC [ 200 ~ and ESC [ 201 ~.
        model.write(QStringLiteral("\x1b[?2004h"));
        QCOMPARE(outputsOf(model, [&] { model.paste(QStringLiteral("a\nb")); }), QStringList{"\x1b[200~a\rb\x1b[201~"});
        // Pasted text cannot close the bracket itself.
        QCOMPARE(outputsOf(model, [&] { model.paste(QStringLiteral("x\x1b[201~y")); }),
                 QStringList{"\x1b[200~x[201~y\x1b[201~"});
        // An empty paste emits nothing, not even the brackets.
        QVERIFY(outputsOf(model, [&] { model.paste(QString()); }).isEmpty());
    }

    void answersQueriesThroughOutput()
    {
        TerminalModel model;
        // After ab the cursor is on row 1, column 3, counted from one, and the report goes out
        // through output.
        QCOMPARE(outputsOf(model, [&] { model.write(QStringLiteral("ab\x1b[6n")); }), QStringList{"\x1b[1;3R"});
    }
};

QTEST_GUILESS_MAIN(TerminalModelTest)
#include "tst_terminal_model.moc"
