// The terminal view in an offscreen window: host bytes, resizes, the wheel,
// a mouse selection and keys, painted after every step.
#include "TerminalKeys.h"
#include "TerminalOps.h"
#include "TerminalView.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QTest>

using namespace morvane;

namespace {

// Both are built once in LLVMFuzzerInitialize and shared by every input; only the model inside the
// view is replaced per run.
QQuickWindow *window = nullptr;
TerminalView *view = nullptr;

// Drives the view through real Qt events sent to the window and paints into an offscreen image
// after every action.
struct ViewActions : fuzz::TerminalActions
{
    // Not owned: LLVMFuzzerTestOneInput creates and deletes the model around each run.
    TerminalModel *model;
    QImage canvas;

    explicit ViewActions(TerminalModel *m)
        : model(m)
    {
    }

    void paint()
    {
        // The canvas follows the view's size, at least 1 by 1 so a zero-sized view still gives a
        // paintable image, and is reallocated only when the size changes.
        const QSize size = view->size().toSize().expandedTo(QSize(1, 1));
        if (canvas.size() != size)
            canvas = QImage(size, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        view->paint(&painter);
    }
    void write(const QByteArray &bytes) override
    {
        model->writeBytes(bytes);
        while (model->backlog() > 0)
            QCoreApplication::processEvents();
        // Once the backlog has drained, one more event pass runs before painting.
        QCoreApplication::processEvents();
        paint();
    }
    void resize(int columns, int rows) override
    {
        // Columns and rows become pixels through the view's own cell size, so the view decides the
        // grid it ends up with.
        view->setSize(QSizeF(columns * view->cellWidth(), rows * view->cellHeight()));
        paint();
    }
    void scroll(int notches) override
    {
        const QPointF at(5, 5);
        // One wheel notch is 120 units of angle delta, so notches from -128 to 127 give -15360 to
        // 15240; the pixel delta stays empty.
        QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &wheel);
        paint();
    }
    void select(int fromRow, int fromColumn, int toRow, int toColumn) override
    {
        // Aims at the centre of a cell: row 2 and column 3 with 8 by 16 cells give (28, 40).
        auto point = [](int row, int column) {
            return QPoint(int((column + 0.5) * view->cellWidth()), int((row + 0.5) * view->cellHeight()));
        };
        QTest::mousePress(window, Qt::LeftButton, {}, point(fromRow, fromColumn));
        // A move through the midpoint and then one to the end make a drag between the press and
        // the release.
        QTest::mouseMove(window, point((fromRow + toRow) / 2, (fromColumn + toColumn) / 2));
        QTest::mouseMove(window, point(toRow, toColumn));
        QTest::mouseRelease(window, Qt::LeftButton, {}, point(toRow, toColumn));
        (void)view->selectedText();
        paint();
    }
    void key(int keyIndex, int modifiers) override
    {
        QTest::keyClick(window, fuzz::terminalKey(keyIndex), fuzz::terminalModifiers(modifiers));
        paint();
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The offscreen platform has to be set before the QGuiApplication is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit the window would outlive it.
    new QGuiApplication(*argc, *argv);
    window = new QQuickWindow;
    window->resize(640, 400);
    view = new TerminalView(window->contentItem());
    view->setSize(QSizeF(640, 400));
    window->show();
    (void)QTest::qWaitForWindowExposed(window);
    // Focus goes to the view so that key clicks sent to the window reach it.
    view->forceActiveFocus();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A fresh model and a fresh view state for every input.
    view->setSize(QSizeF(640, 400));
    // The view is the model's parent, yet the model is deleted by hand once setModel(nullptr) has
    // detached it.
    auto *model = new TerminalModel(view);
    view->setModel(model);
    view->clearSelection();
    ViewActions actions(model);
    fuzz::runTerminalInput(data, size, actions);
    // Selecting everything after the run reads the text of the whole final state.
    view->selectAll();
    (void)view->selectedText();
    actions.paint();
    view->setModel(nullptr);
    delete model;
    return 0;
}
