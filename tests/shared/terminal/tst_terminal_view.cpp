/*
 * Puts a TerminalView with its own TerminalModel in an 800 by 480 window that is rebuilt before
 * each test. It checks the view from outside: the grid it gives the model, the colours it paints
 * as read back from grabbed pixels, and how keys, input-method text, mouse and wheel reach the
 * model or its output. Every output emission lands in m_outputs through the connection made in
 * init. Painting follows a write later, so most pixel checks wait with QTRY.
 */
#include "shared/terminal/TerminalView.h"
#include "support/TestTiming.h"

#include <QInputMethodEvent>
#include <QQuickWindow>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace morvane;

class TerminalViewTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QQuickWindow> m_window;
    TerminalView *m_view = nullptr;
    TerminalModel *m_model = nullptr;
    QStringList m_outputs;

    // Maps a cell to window pixels; dx and dy are fractions of a cell, so row 1, column 3 with dx
    // 0.1 is x = 3.1 cell widths.
    QPoint cellPoint(int row, int column, qreal dx = 0.5, qreal dy = 0.5) const
    {
        return QPoint(int((column + dx) * m_view->cellWidth()), int((row + dy) * m_view->cellHeight()));
    }

    QColor pixel(int row, int column)
    {
        // A corner of the cell, clear of any glyph.
        const QImage image = m_window->grabWindow();
        // Each call renders the whole window again before sampling it.
        return image.pixelColor(cellPoint(row, column, 0.1, 0.1));
    }

private slots:
    void init()
    {
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(800, 480);
        m_view = new TerminalView(m_window->contentItem());
        m_view->setSize(QSizeF(800, 480));
        // The model is a child of the view, so it goes when cleanup resets the window.
        m_model = new TerminalModel(m_view);
        m_outputs.clear();
        connect(m_model, &TerminalModel::output, this, [this](const QString &text) { m_outputs << text; });
        m_view->setModel(m_model);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), ::morvane::test::scaledMs(5000)));
        // Keys and input-method events go to the focused item, so the view takes focus here.
        m_view->forceActiveFocus();
    }

    void cleanup() { m_window.reset(); }

    void fitsTheModelToItsSize()
    {
        QVERIFY(m_view->cellWidth() > 3);
        // 13 × 1.2 gives 15.6-pixel rows, so 480 pixels fit floor(30.77) = 30 rows.
        QCOMPARE(m_view->cellHeight(), 13 * 1.2);
        QCOMPARE(m_model->columns(), int(std::floor(800 / m_view->cellWidth())));
        QCOMPARE(m_model->rows(), int(std::floor(480 / m_view->cellHeight())));

        QSignalSpy resized(m_model, &TerminalModel::resized);
        m_view->setVisible(false);
        m_view->setSize(QSizeF(0, 0));
        QCOMPARE(resized.count(), 0); // a hidden tab keeps the last real size
        m_view->setSize(QSizeF(400, 240));
        m_view->setVisible(true);
        // Growing back while hidden and then showing gives exactly one resize, for 400 by 240.
        QCOMPARE(resized.count(), 1);
        QCOMPARE(m_model->columns(), int(std::floor(400 / m_view->cellWidth())));

        auto *fresh = new TerminalModel(m_view);
        m_view->setModel(fresh);
        // A model set later takes the view's current size: 240 / 15.6 gives 15 rows.
        QCOMPARE(fresh->rows(), int(std::floor(240 / m_view->cellHeight())));
    }

    void paintsColoursAndTheCursor()
    {
        // A and B at columns 0 and 1 get palette red, C an RGB fill and D reverse video, while the
        // cursor waits at column 4 and column 6 is untouched background.
        m_model->write(QStringLiteral("\x1b[41mAB\x1b[0m\x1b[48;2;10;200;30mC\x1b[0m\x1b[7mD\x1b[0m"));
        QTRY_COMPARE(pixel(0, 0), QColor(0xCD, 0x31, 0x31));
        QCOMPARE(pixel(0, 2), QColor(10, 200, 30));
        QCOMPARE(pixel(0, 3), QColor(0xCC, 0xCC, 0xCC)); // inverse: the foreground becomes the fill
        QCOMPARE(pixel(0, 6), QColor(0x1E, 0x1E, 0x1E));
        // The block cursor shows while the view has focus.
        QVERIFY(pixel(0, 4) != QColor(0x1E, 0x1E, 0x1E));
        m_view->setFocus(false);
        QTRY_COMPARE(pixel(0, 4), QColor(0x1E, 0x1E, 0x1E));

        m_view->setTheme(TerminalView::Light);
        QTRY_COMPARE(pixel(0, 6), QColor(Qt::white));
    }

    // Output that follows a repaint closely is held back for a while, but
    // not once its source has drained: the end of a burst shows at once.
    void drawsTheEndOfABurstAtOnce()
    {
        // The hold-back is a span of time, so time itself is what is waited
        // for: each wait lets the span since the last repaint run out.
        QTest::qWait(TerminalView::floodFrameMs + 10);
        QCOMPARE(pixel(5, 0), QColor(0x1E, 0x1E, 0x1E));
        QTest::qWait(TerminalView::floodFrameMs + 10);
        m_model->write(QStringLiteral("\x1b[41mA\x1b[0m"));
        m_model->write(QStringLiteral("\x1b[6;1H\x1b[42mB\x1b[0m"));
        m_model->sourceDrained();
        // These are compared without waiting, so both writes must already be painted when
        // sourceDrained returns, even though the second closely follows the first.
        QCOMPARE(pixel(0, 0), QColor(0xCD, 0x31, 0x31));
        QCOMPARE(pixel(5, 0), QColor(0x0D, 0xBC, 0x79));
    }

    void keysGoToTheShellBeforePageShortcuts()
    {
        QShortcut shortcut(QKeySequence(QStringLiteral("Ctrl+R")), m_window.get());
        QSignalSpy activated(&shortcut, &QShortcut::activated);
        QTest::keyClick(m_window.get(), Qt::Key_R, Qt::ControlModifier);
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QTest::keyClick(m_window.get(), Qt::Key_Up);
        // Ctrl+R reaches the shell as 0x12, and Tab stays in the view instead of moving focus.
        QCOMPARE(m_outputs, (QStringList{"\x12", "\t", "\x1b[A"}));
        QCOMPARE(activated.count(), 0);
        QVERIFY(m_view->hasActiveFocus());

        m_view->setFocus(false);
        QTest::keyClick(m_window.get(), Qt::Key_R, Qt::ControlModifier);
        // Without focus, the same key goes to the page shortcut and adds no output.
        QCOMPARE(activated.count(), 1);
        QCOMPARE(m_outputs.size(), 3);
    }

    void takesInputMethodText()
    {
        QVERIFY(m_view->inputMethodQuery(Qt::ImEnabled).toBool());
        QInputMethodEvent composing(QStringLiteral("zhong"), {});
        QCoreApplication::sendEvent(m_view, &composing);
        // Pre-edit text is not sent; only the commit string is, in one emission.
        QVERIFY(m_outputs.isEmpty());
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("中文"));
        QCoreApplication::sendEvent(m_view, &commit);
        QCOMPARE(m_outputs, QStringList{"中文"});
    }

    void selectsWithTheMouse()
    {
        m_model->write(QStringLiteral("hello 中文 world\r\nsecond"));
        QSignalSpy tapped(m_view, &TerminalView::tapped);
        QSignalSpy secondary(m_view, &TerminalView::secondaryReleased);

        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, cellPoint(0, 0, 0.1));
        QTest::mouseMove(m_window.get(), cellPoint(0, 5, 0.1));
        QTest::mouseMove(m_window.get(), cellPoint(1, 3, 0.1));
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, cellPoint(1, 3, 0.1));
        QVERIFY(m_view->hasSelection());
        // Ending at the left edge of column 3 takes columns 0 to 2 of the second line, and the
        // first line comes whole, wide characters included.
        QCOMPARE(m_view->selectedText(), QStringLiteral("hello 中文 world\nsec"));
        QCOMPARE(tapped.count(), 0);

        QTest::mouseClick(m_window.get(), Qt::RightButton, {}, cellPoint(0, 2));
        QCOMPARE(secondary.count(), 1);
        // A right click reports secondaryReleased and keeps the selection.
        QVERIFY(m_view->hasSelection());

        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, cellPoint(0, 2));
        QCOMPARE(tapped.count(), 1);
        // A left click without a drag counts as a tap and clears the selection.
        QVERIFY(!m_view->hasSelection());

        m_view->selectAll();
        QVERIFY(m_view->hasSelection());
        m_view->setModel(new TerminalModel(m_view));
        QVERIFY(!m_view->hasSelection());
        QVERIFY(m_view->selectedText().isEmpty());
    }

    void wheelScrollsBackOrSendsArrows()
    {
        QString text;
        for (int i = 0; i < 60; ++i)
            text += QStringLiteral("line %1\r\n").arg(i);
        m_model->write(text);
        const auto wheel = [this](int delta) {
            QWheelEvent event(cellPoint(2, 2), m_window->mapToGlobal(cellPoint(2, 2)), {}, QPoint(0, delta),
                              Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(m_window.get(), &event);
        };
        wheel(120);
        // One 120-unit notch scrolls back three lines.
        QCOMPARE(m_view->scrollOffset(), 3);
        // New output keeps the text under the reader where it was.
        m_model->write(QStringLiteral("more\r\nmore\r\n"));
        // Two new lines raise the offset from 3 to 5.
        QCOMPARE(m_view->scrollOffset(), 5);
        // Scrolling far past either end is clamped, to 0 or to the scroll-back size.
        wheel(-120 * 10);
        QCOMPARE(m_view->scrollOffset(), 0);
        wheel(120 * 1000);
        QCOMPARE(m_view->scrollOffset(), m_model->scrollbackSize());
        QTest::keyClick(m_window.get(), Qt::Key_A);
        // A key press returns the view to the live screen.
        QCOMPARE(m_view->scrollOffset(), 0);

        m_outputs.clear();
        m_model->write(QStringLiteral("\x1b[?1049h"));
        wheel(120);
        QCOMPARE(m_view->scrollOffset(), 0);
        // On the alternate screen the offset stays 0, and one notch goes out as three up arrows,
        // one emission each.
        QCOMPARE(m_outputs, (QStringList{"\x1b[A", "\x1b[A", "\x1b[A"}));
    }
};

QTEST_MAIN(TerminalViewTest)
#include "tst_terminal_view.moc"
