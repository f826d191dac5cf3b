// The terminal model fed what a host may send, resized and typed into
// between writes. A hang shows as libFuzzer's timeout.
#include "TerminalKeys.h"
#include "TerminalModel.h"
#include "TerminalOps.h"

#include <QCoreApplication>

using namespace morvane;

namespace {

// Applies each decoded action straight to a TerminalModel with no view attached; scrolling has no
// model call, so scroll does nothing here.
struct ModelActions : fuzz::TerminalActions
{
    TerminalModel model;

    // Pumps the event loop until the model reports no backlog, so written bytes are fully handled
    // before the next action runs.
    void drain()
    {
        while (model.backlog() > 0)
            QCoreApplication::processEvents();
    }
    void write(const QByteArray &bytes) override
    {
        model.writeBytes(bytes);
        drain();
    }
    // Pixel size assumes 8 by 16 per cell: 80 columns by 24 rows gives 640 by 384.
    void resize(int columns, int rows) override { model.resize(columns, rows, columns * 8, rows * 16); }
    void scroll(int) override {}
    // Rows become line ids before the text between the two points is read; the row arguments
    // arrive signed and may be negative.
    void select(int fromRow, int fromColumn, int toRow, int toColumn) override
    {
        (void)model.text({model.lineId(fromRow), fromColumn}, {model.lineId(toRow), toColumn});
    }
    void key(int keyIndex, int modifiers) override
    {
        (void)model.keyPress(fuzz::terminalKey(keyIndex), fuzz::terminalModifiers(modifiers), QStringLiteral("x"));
    }
};

} // namespace

// The static application is built once for the process, because processEvents in drain needs a
// QCoreApplication.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A fresh model for each input, so no state carries from one run to the next.
    ModelActions actions;
    fuzz::runTerminalInput(data, size, actions);
    TerminalModel &model = actions.model;
    // Lines run from minus the scrollback size up to the last screen row, so every scrollback line
    // and every cell of each line is read.
    for (int line = -model.scrollbackSize(); line < model.rows(); ++line) {
        (void)model.lineText(line);
        for (int column = 0; column < model.columns(); ++column)
            (void)model.cellText(line, column);
    }
    // The cursor stays on the screen whatever the host sent.
    if (model.cursorRow() < 0 || model.cursorRow() >= model.rows() || model.cursorColumn() < 0
        || model.cursorColumn() > model.columns())
        __builtin_trap();
    return 0;
}
