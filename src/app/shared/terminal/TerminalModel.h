#pragma once

#include "shared/terminal/TerminalInputFilter.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <vector>

struct VTerm;
struct VTermState;

namespace morvane {

// A colour as the program asked for it; the view's theme turns it into RGB.
struct TerminalColor
{
    enum Kind : quint8 { Default, Indexed, Rgb };
    Kind kind = Default;
    quint8 index = 0;
    quint32 rgb = 0; // 0xRRGGBB

    bool operator==(const TerminalColor &) const = default;
};

struct TerminalCell
{
    enum Attr : quint8 { Bold = 1, Underline = 2, Italic = 4, Reverse = 8, Strike = 16 };

    char32_t ch = 0; // 0 for a blank cell
    char32_t marks[2] = {0, 0}; // combining marks after ch
    quint8 width = 1; // 2 for a wide character; 0 for the cell it covers
    quint8 attrs = 0;
    TerminalColor fg;
    TerminalColor bg;

    bool has(Attr attr) const { return attrs & attr; }
    bool operator==(const TerminalCell &) const = default;
};

// A place in the terminal's text that survives scrolling: lines are counted
// from the first line the terminal ever had.
struct TerminalPoint
{
    qint64 line = 0;
    int column = 0;

    auto operator<=>(const TerminalPoint &) const = default;
};

// The terminal emulator model: libvterm's parser and state machine, our own
// screen cells and scroll-back, and the keyboard's bytes. The screen is rows
// of cells that scroll by moving rows, not by copying every cell of the
// screen for each new line as libvterm's own screen layer does. Everything the terminal
// sends to the program (keys, pastes, answers to queries) comes out of
// `output`, one emission per action.
class TerminalModel : public QObject, private TerminalInputFilter::Sink
{
    Q_OBJECT
    Q_PROPERTY(int columns READ columns NOTIFY resized)
    Q_PROPERTY(int rows READ rows NOTIFY resized)

public:
    static constexpr int scrollbackLimit = 2000;

    explicit TerminalModel(QObject *parent = nullptr);
    ~TerminalModel() override;

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    int scrollbackSize() const { return int(m_scrollback.size()); }
    // Line indices run from -scrollbackSize() (oldest kept) to rows() - 1.
    TerminalCell cellAt(int line, int column) const;
    // The full text of a screen cell (base character and combining marks).
    QString cellText(int line, int column) const;
    QString lineText(int line) const;

    qint64 lineId(int line) const { return m_pushedLines + line; }
    int lineIndex(qint64 id) const { return int(id - m_pushedLines); }
    // Text between two points (from inclusive, to exclusive); rows trimmed at
    // the end and joined with "\n", empty rows at the end dropped; the second
    // cell of a wide character adds nothing.
    QString text(TerminalPoint from, TerminalPoint to) const;

    // Screen rows changed since the last `changed` (first, last; empty when
    // first > last); the cursor's old and new rows included.
    std::pair<int, int> damagedRows() const { return {m_damageTop, m_damageBottom}; }

    int cursorRow() const { return m_cursorRow; }
    int cursorColumn() const { return m_cursorColumn; }
    bool cursorVisible() const { return m_cursorVisible; }
    bool altScreen() const { return m_altScreen; }

    // Input is fed to the emulator in slices of a few milliseconds; what does
    // not fit goes on in the next turns of the event loop, so a flood of
    // output never freezes the UI. A small write is done when the call returns.
    Q_INVOKABLE void write(const QString &text);
    void writeBytes(const QByteArray &bytes);
    qsizetype backlog() const { return m_input.size() - m_inputDone; }
    // Above this many waiting bytes the source should pause (see `congested`).
    static constexpr qsizetype backlogLimit = 256 * 1024;
    // The source has nothing more waiting for now (a burst of output ended):
    // `caughtUp` follows once the backlog is worked off, unless more comes first.
    void sourceDrained();
    Q_INVOKABLE void paste(const QString &text);
    // Typed text (an input method's commit string, or a key's text).
    Q_INVOKABLE void sendText(const QString &text);
    // True when the key means something to a terminal.
    bool keyPress(int key, Qt::KeyboardModifiers modifiers, const QString &text);
    Q_INVOKABLE void resize(int columns, int rows, int pixelWidth, int pixelHeight);

signals:
    void output(const QString &text);
    void resized(int columns, int rows, int pixelWidth, int pixelHeight);
    // The screen, the cursor or the scroll-back changed.
    void changed();
    void bell();
    // True once the backlog passes backlogLimit, false again when it is worked off.
    void congested(bool congested);
    // What the source sent before it drained is all on the screen.
    void caughtUp();

private:
    // A cell as stored, in half the bytes of a TerminalCell. `text`: the
    // character in bits 0-30 (the emulator decodes up to 31 bits), the first
    // mark in 31-50 and the low 13 bits of the second in 51-63 (marks are
    // below 2^20). `style`: the colours in 0-24 and 25-49, the width in 50-51,
    // the attributes in 52-56 and the second mark's high 7 bits in 57-63.
    struct Cell
    {
        static constexpr int bgShift = 25;
        static constexpr int widthShift = 50;
        static constexpr int attrsShift = 52;
        static constexpr int markHighShift = 57;
        static constexpr quint64 colorMask = (quint64(1) << 25) - 1;
        static constexpr quint64 widthMask = quint64(3) << widthShift;
        static constexpr quint64 attrsMask = quint64(0x1f) << attrsShift;
        static constexpr quint64 penMask = colorMask | (colorMask << bgShift) | attrsMask;
        static constexpr quint64 chMask = (quint64(1) << 31) - 1;

        quint64 text = 0;
        quint64 style = quint64(1) << widthShift;

        char32_t ch() const { return char32_t(text & chMask); }
        int width() const { return int((style & widthMask) >> widthShift); }
        bool operator==(const Cell &) const = default;
    };

    // A row's first cells; the rest of it, to the grid's width, are `fill`,
    // so a new line is blanked without writing a cell.
    struct Row
    {
        std::vector<Cell> cells;
        Cell fill;

        const Cell &at(int column) const { return size_t(column) < cells.size() ? cells[size_t(column)] : fill; }
        Cell &edit(int column)
        {
            if (size_t(column) >= cells.size())
                cells.resize(size_t(column) + 1, fill);
            return cells[size_t(column)];
        }
        void fillTo(int columns)
        {
            if (cells.size() < size_t(columns))
                cells.resize(size_t(columns), fill);
        }
        void clear(const Cell &blank)
        {
            cells.clear();
            fill = blank;
        }
    };

    std::vector<Row> &grid() { return m_grids[m_altScreen ? 1 : 0]; }
    const std::vector<Row> &grid() const { return m_grids[m_altScreen ? 1 : 0]; }
    static Cell pack(char32_t ch, const char32_t marks[2], int width, quint64 penStyle)
    {
        const quint64 second = marks[1] & 0xfffff;
        return Cell{(ch & Cell::chMask) | (quint64(marks[0] & 0xfffff) << 31) | ((second & 0x1fff) << 51),
                    penStyle | (quint64(width) << Cell::widthShift) | ((second >> 13) << Cell::markHighShift)};
    }
    static TerminalCell unpack(const Cell &cell);
    Cell blankCell() const { return Cell{0, m_penStyle | (quint64(1) << Cell::widthShift)}; }
    void pushToScrollback(Row &&row);
    Row takeSpareRow();

    void damage(int top, int bottom)
    {
        m_damageTop = std::min(m_damageTop, std::max(0, top));
        m_damageBottom = std::max(m_damageBottom, std::min(bottom, m_rows - 1));
    }
    void damageAll() { damage(0, m_rows - 1); }
    void emitChanged();
    void flushOutput();
    void processInput();
    void typeCodePoint(char32_t codePoint, int modifiers);
    void pass(const char *bytes, qsizetype size) override;
    bool canRepeat() const override { return m_lastGlyphWidth > 0; }

    friend struct TerminalCallbacks;

    VTerm *m_vt = nullptr;
    VTermState *m_state = nullptr;
    TerminalInputFilter m_filter;
    int m_lastGlyphWidth = 0; // what a repeat would repeat; 0 before anything was printed
    std::vector<Row> m_grids[2]; // the main screen and the alternate screen
    quint64 m_penStyle = 0; // the pen's colours and attributes, as a cell's style has them
    Row m_spare; // a row dropped from the scroll-back, reused for the next new line
    int m_columns = 80;
    int m_gridColumns = 80; // the width of the grids' rows, as the emulator has it
    int m_rows = 24;
    int m_cursorRow = 0;
    int m_cursorColumn = 0;
    bool m_cursorVisible = true;
    bool m_altScreen = false;
    int m_damageTop = 0;
    int m_damageBottom = -1;
    std::deque<Row> m_scrollback;
    qint64 m_pushedLines = 0; // lines that ever left the top of the screen, less those that came back
    QByteArray m_pendingOutput;
    QByteArray m_input;
    qsizetype m_inputDone = 0;
    bool m_processing = false;
    bool m_congested = false;
    bool m_sourceDrained = false;
    QTimer m_inputTimer;
};

} // namespace morvane
