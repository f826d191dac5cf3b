/*
 * Keeps a terminal screen and its scroll-back as packed cells, filled in by libvterm through the
 * callbacks in TerminalCallbacks. Bytes from the program enter by writeBytes, wait in m_input, and
 * processInput hands them in time-limited slices through the TerminalInputFilter to pass(), which
 * writes them into libvterm. libvterm then calls back to draw glyphs, move the cursor, scroll,
 * erase and resize rows in the current grid. Keys, pasted text and libvterm's answers to queries
 * collect in m_pendingOutput and leave as one output signal per flushOutput. Changed rows are
 * noted as damage and reported by the changed signal, which then empties that range.
 */
#include "shared/terminal/TerminalModel.h"

#include <QElapsedTimer>

#include <vterm.h>

#include <algorithm>

namespace morvane {

namespace {

// A default foreground or background becomes the empty TerminalColor, an indexed colour keeps its
// palette index, and anything else is RGB packed as 0xRRGGBB.
TerminalColor colorFrom(const VTermColor &color, bool foreground)
{
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color))
        return {};
    if (VTERM_COLOR_IS_INDEXED(&color))
        return TerminalColor{TerminalColor::Indexed, color.indexed.idx, 0};
    return TerminalColor{TerminalColor::Rgb, 0,
                         (quint32(color.rgb.red) << 16) | (quint32(color.rgb.green) << 8) | color.rgb.blue};
}

// 25 bits: Default 0, Indexed 0x100 | index, Rgb 1 << 24 | rgb.
quint64 packColor(const TerminalColor &color)
{
    // Example: palette index 5 packs to 0x105 and RGB 0x123456 to 0x1123456; bit 8 marks indexed
    // and bit 24 marks RGB, so 0 only ever means the default colour.
    switch (color.kind) {
    case TerminalColor::Indexed:
        return 0x100 | color.index;
    case TerminalColor::Rgb:
        return (quint64(1) << 24) | (color.rgb & 0xffffff);
    default:
        return 0;
    }
}

TerminalColor unpackColor(quint64 bits)
{
    // The RGB bit is tested first, as an RGB value can itself have bit 8 set; an indexed colour
    // keeps only the low byte, so 0x105 gives index 5.
    if (bits & (quint64(1) << 24))
        return TerminalColor{TerminalColor::Rgb, 0, quint32(bits & 0xffffff)};
    if (bits & 0x100)
        return TerminalColor{TerminalColor::Indexed, quint8(bits), 0};
    return {};
}

bool vtermKey(int key, VTermKey *out)
{
    // Keys libvterm encodes itself, looked up in order; Return and keypad Enter both send Enter.
    static const std::pair<int, VTermKey> keys[] = {
        {Qt::Key_Return, VTERM_KEY_ENTER},      {Qt::Key_Enter, VTERM_KEY_ENTER},
        {Qt::Key_Tab, VTERM_KEY_TAB},           {Qt::Key_Backspace, VTERM_KEY_BACKSPACE},
        {Qt::Key_Escape, VTERM_KEY_ESCAPE},     {Qt::Key_Up, VTERM_KEY_UP},
        {Qt::Key_Down, VTERM_KEY_DOWN},         {Qt::Key_Left, VTERM_KEY_LEFT},
        {Qt::Key_Right, VTERM_KEY_RIGHT},       {Qt::Key_Insert, VTERM_KEY_INS},
        {Qt::Key_Delete, VTERM_KEY_DEL},        {Qt::Key_Home, VTERM_KEY_HOME},
        {Qt::Key_End, VTERM_KEY_END},           {Qt::Key_PageUp, VTERM_KEY_PAGEUP},
        {Qt::Key_PageDown, VTERM_KEY_PAGEDOWN},
    };
    for (const auto &[qtKey, vt] : keys) {
        if (qtKey == key) {
            *out = vt;
            return true;
        }
    }
    // Relies on Qt's function-key codes being consecutive: F1 becomes libvterm function key 1, F12
    // key 12.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
        *out = VTermKey(VTERM_KEY_FUNCTION(key - Qt::Key_F1 + 1));
        return true;
    }
    return false;
}

// The control byte of Ctrl with a key, as terminals have always sent it;
// libvterm would send CSI-u forms for Ctrl+I, J, M and [ that shells ignore.
int controlByte(int key)
{
    // Ctrl+A gives 1 and Ctrl+Z gives 26; Ctrl+Space, Ctrl+@ and Ctrl+2 give NUL, and Ctrl+[ gives
    // ESC. -1 means the key has no control byte, and keyPress then reports it as not handled.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_At:
    case Qt::Key_2:
        return 0;
    case Qt::Key_BracketLeft:
        return 0x1b;
    case Qt::Key_Backslash:
        return 0x1c;
    case Qt::Key_BracketRight:
        return 0x1d;
    case Qt::Key_AsciiCircum:
    case Qt::Key_6:
        return 0x1e;
    case Qt::Key_Underscore:
    case Qt::Key_Minus:
        return 0x1f;
    default:
        return -1;
    }
}

} // namespace

// Static functions libvterm calls with the model as its user pointer; as a struct they reach the
// model's private members.
struct TerminalCallbacks
{
    static TerminalModel *model(void *user) { return static_cast<TerminalModel *>(user); }

    static int putGlyph(VTermGlyphInfo *info, VTermPos pos, void *user)
    {
        // Once per printed cell: written in place, no copies of the row.
        TerminalModel *m = model(user);
        // Recorded before the bounds check, so a glyph placed off the grid still updates it.
        m->m_lastGlyphWidth = info->width;
        auto &grid = m->grid();
        // Positions outside the grid are dropped; returning 1 still tells libvterm the glyph was
        // handled.
        if (pos.row < 0 || pos.row >= int(grid.size()) || pos.col < 0 || pos.col >= m->m_gridColumns)
            return 1;
        m->damage(pos.row, pos.row);
        TerminalModel::Row &row = grid[size_t(pos.row)];
        // Text mostly arrives left to right, one character a cell, each glyph
        // one past the row's cells: that case does no more than store it.
        if (info->width == 1 && !info->chars[1] && size_t(pos.col) == row.cells.size()
            && row.cells.size() < row.cells.capacity()) {
            // The capacity check keeps this path from reallocating the row; an append that would
            // grow the vector goes through putGlyphInto.
            row.cells.push_back(TerminalModel::Cell{info->chars[0] & TerminalModel::Cell::chMask,
                                                    m->m_penStyle | (quint64(1) << TerminalModel::Cell::widthShift)});
            return 1;
        }
        putGlyphInto(row, *info, pos.col, m->m_penStyle, m->m_gridColumns);
        return 1;
    }

    [[gnu::noinline]] static void putGlyphInto(TerminalModel::Row &row, const VTermGlyphInfo &info, int column,
                                               quint64 penStyle, int columns)
    {
        // At most two combining marks are kept, and only when the cell has a base character and a
        // first mark; any further marks in chars are not read.
        const char32_t noMarks[2] = {0, 0};
        const char32_t marks[2] = {info.chars[1], info.chars[1] ? info.chars[2] : 0};
        // Widths outside 1..2 are clamped, so a zero-width glyph still takes one cell.
        const int width = std::clamp(info.width, 1, 2);
        const TerminalModel::Cell cell =
            TerminalModel::pack(info.chars[0], info.chars[0] && marks[0] ? marks : noMarks, width, penStyle);
        // A glyph exactly at the end of the stored cells is appended; any other column is written
        // in place through row.edit.
        if (size_t(column) == row.cells.size())
            row.cells.push_back(cell);
        else
            row.edit(column) = cell;
        // A double-width glyph's right half is a cell with no character that keeps only the left
        // half's bits under penMask; at the last column there is no right half to write.
        if (width == 2 && column + 1 < columns)
            row.edit(column + 1) = TerminalModel::Cell{0, cell.style & TerminalModel::Cell::penMask};
    }

    static int moveCursor(VTermPos pos, VTermPos, int, void *user)
    {
        TerminalModel *m = model(user);
        // Both the row the cursor leaves and the one it enters are damaged, so the old cursor is
        // painted away and the new one drawn.
        m->damage(m->m_cursorRow, m->m_cursorRow);
        m->damage(pos.row, pos.row);
        m->m_cursorRow = pos.row;
        model(user)->m_cursorColumn = pos.col;
        return 1;
    }

    // std::rotate swaps rows one by one (three moves each); a scroll by one
    // row, once per new line, moves each row once.
    static void rotateRows(std::vector<TerminalModel::Row>::iterator first,
                           std::vector<TerminalModel::Row>::iterator middle,
                           std::vector<TerminalModel::Row>::iterator last)
    {
        // Example: rotating rows 0..23 by one sets row 0 aside, shifts rows 1..23 up one place
        // each and puts the old row 0 last: 24 moves, no swaps.
        if (middle - first == 1) {
            TerminalModel::Row top = std::move(*first);
            std::move(middle, last, first);
            *(last - 1) = std::move(top);
        } else if (last - middle == 1) {
            // The mirror case, a scroll down by one: the last row is set aside and goes first.
            TerminalModel::Row bottom = std::move(*middle);
            std::move_backward(first, middle, last);
            *first = std::move(bottom);
        } else {
            std::rotate(first, middle, last);
        }
    }

    // Whole-width regions (a new line at the bottom, most scroll regions)
    // move rows; anything else is left to moverect and erase.
    static int scrollRect(VTermRect rect, int downward, int rightward, void *user)
    {
        TerminalModel *m = model(user);
        auto &grid = m->grid();
        // An empty grid counts as zero columns; returning 0 for a sideways scroll or a rectangle
        // not spanning the full width or reaching past the rows hands the work back to libvterm.
        const int columns = grid.empty() ? 0 : m->m_gridColumns;
        if (rightward != 0 || rect.start_col != 0 || rect.end_col != columns || rect.start_row < 0
            || rect.end_row > int(grid.size()) || rect.start_row >= rect.end_row)
            return 0;
        const int height = rect.end_row - rect.start_row;
        m->damage(rect.start_row, rect.end_row - 1);
        const auto first = grid.begin() + rect.start_row;
        const auto last = grid.begin() + rect.end_row;
        const TerminalModel::Cell blank = m->blankCell();
        // A scroll by the region's height or more keeps nothing, so every row is cleared with no
        // rotation and nothing sent to the scroll-back.
        if (std::abs(downward) >= height) {
            for (auto it = first; it != last; ++it)
                it->clear(blank);
            return 1;
        }
        if (downward > 0) {
            // Only a scroll starting at the top row of the main screen feeds the scroll-back;
            // lines leaving a lower region or the alternate screen are lost. Example: a new line
            // on a 24-row screen gives rows 0..24, downward 1: row 0 goes to the scroll-back, a
            // spare row takes its slot, the rotation moves it to row 23, and it is cleared.
            if (rect.start_row == 0 && !m->m_altScreen) {
                for (int i = 0; i < downward; ++i) {
                    m->pushToScrollback(std::move(grid[size_t(i)]));
                    // The slot must be refilled before rotating, as its row has been moved into
                    // the scroll-back.
                    grid[size_t(i)] = m->takeSpareRow();
                }
            }
            rotateRows(first, first + downward, last);
            for (auto it = last - downward; it != last; ++it)
                it->clear(blank);
        } else {
            // A negative downward moves content down: the bottom rows rotate to the top and are
            // cleared.
            const int up = -downward;
            rotateRows(first, last - up, last);
            for (auto it = first; it != first + up; ++it)
                it->clear(blank);
        }
        return 1;
    }

    static int moveRect(VTermRect dest, VTermRect src, void *user)
    {
        TerminalModel *m = model(user);
        auto &grid = m->grid();
        const auto inside = [&](const VTermRect &r) {
            return r.start_row >= 0 && r.end_row <= int(grid.size()) && r.start_col >= 0 && !grid.empty()
                && r.end_col <= m->m_gridColumns;
        };
        // A rectangle reaching outside the grid is ignored, not clipped.
        if (!inside(dest) || !inside(src))
            return 1;
        m->damage(dest.start_row, dest.end_row - 1);
        // Through a copy, as the two rectangles may overlap.
        std::vector<std::vector<TerminalModel::Cell>> copy;
        for (int row = src.start_row; row < src.end_row; ++row) {
            TerminalModel::Row &cells = grid[size_t(row)];
            // fillTo makes cells up to end_col exist in the vector, so positions past the stored
            // cells are copied as the row's fill.
            cells.fillTo(src.end_col);
            copy.emplace_back(cells.cells.begin() + src.start_col, cells.cells.begin() + src.end_col);
        }
        // Copying stops at the shorter of the two heights; each destination row is first filled
        // out so the copied range lies inside its vector.
        for (int i = 0; i < int(copy.size()) && dest.start_row + i < dest.end_row; ++i) {
            TerminalModel::Row &cells = grid[size_t(dest.start_row + i)];
            cells.fillTo(dest.start_col + int(copy[size_t(i)].size()));
            std::copy(copy[size_t(i)].begin(), copy[size_t(i)].end(), cells.cells.begin() + dest.start_col);
        }
        return 1;
    }

    static int erase(VTermRect rect, int, void *user)
    {
        TerminalModel *m = model(user);
        auto &grid = m->grid();
        const TerminalModel::Cell blank = m->blankCell();
        m->damage(rect.start_row, rect.end_row - 1);
        const int from = std::max(0, rect.start_col);
        // Columns are clipped to the grid; an empty or inverted range erases nothing.
        const int to = std::min(rect.end_col, m->m_gridColumns);
        if (from >= to)
            return 1;
        for (int row = std::max(0, rect.start_row); row < std::min(rect.end_row, int(grid.size())); ++row) {
            TerminalModel::Row &cells = grid[size_t(row)];
            // Example: erasing from column 10 to the end of a row with 30 stored cells cuts cells
            // 10..29 away, and everything from column 10 on then reads as the new fill.
            if (to == m->m_gridColumns) {
                // To the end of the row (a new line's or a cleared screen's blanks): the fill.
                cells.cells.resize(std::min(cells.cells.size(), size_t(from)));
                // When the old fill differs from the new blank, cells up to from are first written
                // out with it, so columns before the erase that lay past the stored cells keep
                // their old look.
                if (!(cells.fill == blank))
                    cells.fillTo(from);
                cells.fill = blank;
            } else {
                // A partial erase needs real cells up to to before overwriting from..to.
                cells.fillTo(to);
                std::fill(cells.cells.begin() + from, cells.cells.begin() + to, blank);
            }
        }
        return 1;
    }

    static int initPen(void *user)
    {
        // A reset pen has no attributes and default colours, as 0 packs to both.
        model(user)->m_penStyle = 0;
        return 1;
    }

    static int setPenAttr(VTermAttr attr, VTermValue *value, void *user)
    {
        using Cell = TerminalModel::Cell;
        quint64 &pen = model(user)->m_penStyle;
        const auto set = [&](TerminalCell::Attr bit, bool on) {
            // Each attribute is one bit above attrsShift; on sets it, off clears it.
            const quint64 mask = quint64(bit) << Cell::attrsShift;
            pen = on ? pen | mask : pen & ~mask;
        };
        switch (attr) {
        case VTERM_ATTR_BOLD:
            set(TerminalCell::Bold, value->boolean);
            break;
        case VTERM_ATTR_UNDERLINE:
            set(TerminalCell::Underline, value->number != 0);
            break;
        case VTERM_ATTR_ITALIC:
            set(TerminalCell::Italic, value->boolean);
            break;
        case VTERM_ATTR_REVERSE:
            set(TerminalCell::Reverse, value->boolean);
            break;
        case VTERM_ATTR_STRIKE:
            set(TerminalCell::Strike, value->boolean);
            break;
        case VTERM_ATTR_FOREGROUND:
            // The foreground uses the low 25 bits; the background is the same packing shifted up
            // by bgShift.
            pen = (pen & ~Cell::colorMask) | packColor(colorFrom(value->color, true));
            break;
        case VTERM_ATTR_BACKGROUND:
            pen = (pen & ~(Cell::colorMask << Cell::bgShift))
                | (packColor(colorFrom(value->color, false)) << Cell::bgShift);
            break;
        default:
            break;
        }
        return 1;
    }

    static int setTermProp(VTermProp prop, VTermValue *value, void *user)
    {
        TerminalModel *m = model(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) {
            m->m_cursorVisible = value->boolean;
            // Showing or hiding the cursor only needs its own row repainted.
            m->damage(m->m_cursorRow, m->m_cursorRow);
        } else if (prop == VTERM_PROP_ALTSCREEN) {
            m->m_altScreen = value->boolean;
            // Switching screens changes every visible row, so all are damaged.
            m->damageAll();
        }
        return 1;
    }

    static int bell(void *user)
    {
        emit model(user)->bell();
        return 1;
    }

    static bool blankFrom(const TerminalModel::Row &row)
    {
        // Only characters count: a row of styled blanks or with a coloured fill is still blank.
        return std::all_of(row.cells.begin(), row.cells.end(),
                           [](const TerminalModel::Cell &cell) { return cell.ch() == 0; });
    }

    // As terminals do: a shorter main screen first sends its top lines to the
    // scroll-back (keeping the cursor's line); a taller one takes lines back.
    static int resize(int rows, int columns, VTermPos *delta, void *user)
    {
        TerminalModel *m = model(user);
        auto &primary = m->m_grids[0];
        const int oldRows = int(primary.size());
        // The scan runs up from the bottom through the rows that no longer fit and stops at the
        // first row with text or the cursor. Example: 24 rows shrink to 20, the cursor on row 22,
        // row 23 blank: row stops at 22, pushed = 22 + 1 - 20 = 3, rows 0..2 go to the
        // scroll-back, the cursor moves to row 19 and row 23 is cut off.
        if (!m->m_altScreen && rows < oldRows) {
            int row = oldRows - 1;
            for (; row >= rows; --row) {
                if (!blankFrom(primary[size_t(row)]) || row == m->m_cursorRow)
                    break;
            }
            // Never the cursor's own line: the cursor stays on the screen,
            // and what is below it and does not fit is cut off instead.
            const int pushed = std::clamp(row + 1 - rows, 0, std::max(0, m->m_cursorRow));
            for (int i = 0; i < pushed; ++i)
                m->pushToScrollback(std::move(primary[size_t(i)]));
            if (pushed > 0) {
                primary.erase(primary.begin(), primary.begin() + pushed);
                // delta tells libvterm how far the cursor moves with the content.
                delta->row -= pushed;
            }
        }
        const int oldColumns = m->m_gridColumns;
        // Both screens are resized; rows are added or removed at the bottom.
        for (auto &grid : m->m_grids) {
            grid.resize(size_t(rows));
            for (TerminalModel::Row &line : grid) {
                if (line.cells.size() > size_t(columns))
                    line.cells.resize(size_t(columns));
                // Columns a wider screen adds are plain blanks, whatever the row's fill.
                if (columns > oldColumns && !(line.fill == TerminalModel::Cell{})) {
                    // The old fill is written out only to the old width, and the fill becomes the
                    // default blank.
                    line.fillTo(oldColumns);
                    line.fill = TerminalModel::Cell{};
                }
                // A wide character cut in half at the new edge.
                if (columns > 0 && line.at(columns - 1).width() == 2)
                    line.edit(columns - 1) = TerminalModel::Cell{};
            }
        }
        // Set only here, after the pushes above, so pushToScrollback wrote out fills at the old
        // width.
        m->m_gridColumns = columns;
        if (!m->m_altScreen) {
            // Each row a taller main screen adds takes the newest scroll-back line back at the
            // top, in place of the blank row added at the bottom, and moves the cursor down one.
            // Example: 20 rows grow to 24 with 10 lines in the scroll-back: 4 come back and the
            // cursor moves down 4. The alternate screen takes nothing back.
            for (int i = oldRows; i < rows && !m->m_scrollback.empty(); ++i) {
                TerminalModel::Row line = std::move(m->m_scrollback.back());
                m->m_scrollback.pop_back();
                // m_pushedLines counts lines that entered the scroll-back, so a line taken back is
                // subtracted.
                --m->m_pushedLines;
                if (line.cells.size() > size_t(columns))
                    line.cells.resize(size_t(columns));
                primary.pop_back();
                primary.insert(primary.begin(), std::move(line));
                delta->row += 1;
            }
        }
        return 1;
    }

    static void output(const char *bytes, size_t length, void *user)
    {
        // Encoded keys and answers to queries, held until flushOutput sends them as one signal.
        model(user)->m_pendingOutput.append(bytes, qsizetype(length));
    }
};

namespace {

// Positional, in the order of libvterm's VTermStateCallbacks; the slot after resize is left empty.
const VTermStateCallbacks stateCallbacks = {
    TerminalCallbacks::putGlyph,
    TerminalCallbacks::moveCursor,
    TerminalCallbacks::scrollRect,
    TerminalCallbacks::moveRect,
    TerminalCallbacks::erase,
    TerminalCallbacks::initPen,
    TerminalCallbacks::setPenAttr,
    TerminalCallbacks::setTermProp,
    TerminalCallbacks::bell,
    TerminalCallbacks::resize,
    nullptr,
};

} // namespace

TerminalModel::TerminalModel(QObject *parent)
    : QObject(parent)
    , m_vt(vterm_new(24, 80))
{
    // Each grid starts with m_rows empty rows.
    for (auto &grid : m_grids)
        grid.assign(size_t(m_rows), Row());
    // A zero-interval single-shot timer runs processInput on a later turn of the event loop.
    m_inputTimer.setSingleShot(true);
    m_inputTimer.setInterval(0);
    connect(&m_inputTimer, &QTimer::timeout, this, &TerminalModel::processInput);
    vterm_set_utf8(m_vt, 1);
    vterm_output_set_callback(m_vt, &TerminalCallbacks::output, this);
    m_state = vterm_obtain_state(m_vt);
    // Callbacks are set before the hard reset so the reset's pen and cursor state reach the model.
    vterm_state_set_callbacks(m_state, &stateCallbacks, this);
    vterm_state_reset(m_state, 1);
}

TerminalModel::~TerminalModel()
{
    // The state from vterm_obtain_state belongs to the VTerm and goes with it; m_state is not
    // freed on its own.
    vterm_free(m_vt);
}

TerminalCell TerminalModel::unpack(const Cell &cell)
{
    TerminalCell out;
    out.ch = cell.ch();
    // The first mark is text bits 31..50; the second is text bits 51..63 joined with the high bits
    // kept in style at markHighShift, 13 bits up.
    out.marks[0] = char32_t((cell.text >> 31) & 0xfffff);
    out.marks[1] = char32_t((cell.text >> 51) | ((cell.style >> Cell::markHighShift) << 13));
    out.width = quint8(cell.width());
    out.attrs = quint8((cell.style & Cell::attrsMask) >> Cell::attrsShift);
    out.fg = unpackColor(cell.style & Cell::colorMask);
    out.bg = unpackColor((cell.style >> Cell::bgShift) & Cell::colorMask);
    return out;
}

void TerminalModel::pushToScrollback(Row &&row)
{
    // Trailing blanks cost memory and carry nothing; past its cells a line
    // in the scroll-back is plain blanks.
    constexpr quint64 plain = Cell::widthMask | Cell::attrsMask | (Cell::colorMask << Cell::bgShift);
    const auto blank = [](const Cell &cell) {
        // A blank has no character, width 1, no attributes and the default background; the
        // foreground is not checked, as it draws nothing in an empty cell.
        return cell.ch() == 0 && (cell.style & plain) == (quint64(1) << Cell::widthShift);
    };
    // A styled fill is written out to the full width so it survives; the fill then becomes the
    // default blank and trailing blanks are dropped.
    if (!blank(row.fill))
        row.fillTo(m_gridColumns);
    row.fill = Cell{};
    while (!row.cells.empty() && blank(row.cells.back()))
        row.cells.pop_back();
    m_scrollback.push_back(std::move(row));
    ++m_pushedLines;
    // Past scrollbackLimit the oldest line is evicted into m_spare for takeSpareRow to reuse.
    if (m_scrollback.size() > size_t(scrollbackLimit)) {
        m_spare = std::move(m_scrollback.front());
        m_scrollback.pop_front();
    }
}

// Leaves m_spare empty, so each evicted row is handed out once; with none waiting it returns an
// empty Row.
TerminalModel::Row TerminalModel::takeSpareRow()
{
    // Reusing the row that left the scroll-back saves an allocation per line.
    return std::exchange(m_spare, Row());
}

TerminalCell TerminalModel::cellAt(int line, int column) const
{
    if (column < 0)
        return {};
    // Negative lines count back from the newest scroll-back line: with 100 lines stored, -1 reads
    // index 99 and -100 index 0; anything further gives a default cell.
    if (line < 0) {
        const int index = scrollbackSize() + line;
        if (index < 0)
            return {};
        return unpack(m_scrollback[size_t(index)].at(column));
    }
    const auto &screen = grid();
    // Screen cells past the grid's rows or width read as default cells.
    if (line >= int(screen.size()) || column >= m_gridColumns)
        return {};
    return unpack(screen[size_t(line)].at(column));
}

QString TerminalModel::cellText(int line, int column) const
{
    const TerminalCell cell = cellAt(line, column);
    // Nothing for an empty cell or a width-0 cell such as a wide character's right half.
    if (!cell.ch || cell.width == 0)
        return {};
    char32_t chars[3] = {cell.ch, cell.marks[0], cell.marks[1]};
    // The base character with its marks: one, two or three code points.
    return QString::fromUcs4(chars, cell.marks[0] ? (cell.marks[1] ? 3 : 2) : 1);
}

QString TerminalModel::lineText(int line) const
{
    return text(TerminalPoint{lineId(line), 0}, TerminalPoint{lineId(line), m_columns});
}

QString TerminalModel::text(TerminalPoint from, TerminalPoint to) const
{
    // Either order of the two points is accepted.
    if (to < from)
        std::swap(from, to);
    QStringList lines;
    // Clamped to lines that exist: from the oldest scroll-back line to the screen's last row.
    const qint64 first = std::max<qint64>(from.line, lineId(-scrollbackSize()));
    const qint64 last = std::min<qint64>(to.line, lineId(m_rows - 1));
    for (qint64 id = first; id <= last; ++id) {
        const int line = lineIndex(id);
        const int start = id == from.line ? from.column : 0;
        // Lines between the two ends are read whole; the bound is at least 4096 so any width is
        // covered.
        const int end = id == to.line ? to.column : std::max(m_columns, 1 << 12);
        // A scroll-back line is read only as far as its stored cells, which pushToScrollback
        // trimmed of trailing blanks.
        const int width = line < 0 ? int(m_scrollback[size_t(scrollbackSize() + line)].cells.size()) : m_columns;
        QString row;
        for (int column = std::max(0, start); column < std::min(end, width); ++column) {
            const TerminalCell cell = cellAt(line, column);
            if (cell.width == 0)
                continue;
            // Empty cells become spaces so later text keeps its column; width-0 halves are
            // skipped, so a wide character counts once.
            row += cell.ch ? cellText(line, column) : QStringLiteral(" ");
        }
        while (row.endsWith(QLatin1Char(' ')))
            row.chop(1);
        lines << row;
    }
    // The unused rows below the last output add nothing.
    while (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

void TerminalModel::write(const QString &text)
{
    writeBytes(text.toUtf8());
}

void TerminalModel::writeBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    // New bytes mean more to show, so an earlier drained note no longer holds until sourceDrained
    // is called again.
    m_sourceDrained = false;
    // With nothing waiting, the caller's bytes are worked from as they are (shared, not copied).
    if (m_input.isEmpty()) {
        m_input = bytes;
    } else {
        // The consumed head is dropped only outside processInput, whose loop reads m_input from
        // m_inputDone.
        if (m_inputDone > 0 && !m_processing) {
            m_input.remove(0, m_inputDone);
            m_inputDone = 0;
        }
        m_input += bytes;
    }
    // With a turn already scheduled the bytes wait for it, so a flood still gets one time budget
    // per turn.
    if (!m_inputTimer.isActive())
        processInput();
}

void TerminalModel::processInput()
{
    // Guards against re-entry from code run by the sink or by the signals below.
    if (m_processing)
        return;
    m_processing = true;
    // A flood is worked in small slices within a few milliseconds a turn, so
    // the event loop (painting, keys, the socket) runs in between.
    constexpr qsizetype slice = 2048;
    constexpr qint64 budgetNs = 4'000'000;
    QElapsedTimer clock;
    clock.start();
    // Example: a 100 KB backlog is 50 slices of 2048 bytes; what the 4 ms budget leaves waits for
    // the timer. The clock is read only between slices, so the last slice may overrun it.
    while (m_inputDone < m_input.size() && clock.nsecsElapsed() < budgetNs) {
        const qsizetype n = std::min(slice, m_input.size() - m_inputDone);
        // The model is the filter's sink: filtered bytes come back through pass() into libvterm.
        m_filter.write(m_input.constData() + m_inputDone, n, *this);
        m_inputDone += n;
    }
    if (m_inputDone == m_input.size()) {
        m_input.clear();
        m_inputDone = 0;
    } else if (!m_inputTimer.isActive()) {
        // A timer, not a posted event: posted events posted while they are
        // sent run in the same turn, which would chain the slices together.
        m_inputTimer.start();
    }
    m_processing = false;
    // Answers to queries (cursor position, device attributes) go back to the program.
    flushOutput();
    // congested is emitted only when the state changes.
    const bool congested = backlog() > backlogLimit;
    if (congested != m_congested) {
        m_congested = congested;
        emit this->congested(congested);
    }
    emitChanged();
    // caughtUp fires once per sourceDrained, after every waiting byte has been worked through.
    if (m_sourceDrained && backlog() == 0) {
        m_sourceDrained = false;
        emit caughtUp();
    }
}

void TerminalModel::sourceDrained()
{
    m_sourceDrained = true;
    // While processInput runs, caughtUp is left for it to emit at its end.
    if (backlog() == 0 && !m_processing) {
        m_sourceDrained = false;
        emit caughtUp();
    }
}

void TerminalModel::pass(const char *bytes, qsizetype size)
{
    vterm_input_write(m_vt, bytes, size_t(size));
}

void TerminalModel::emitChanged()
{
    emit changed();
    // The range is emptied, top past bottom, right after the signal, so slots connected directly
    // read the damage while it is emitted.
    m_damageTop = m_rows;
    m_damageBottom = -1;
}

void TerminalModel::flushOutput()
{
    if (m_pendingOutput.isEmpty())
        return;
    const QString text = QString::fromUtf8(m_pendingOutput);
    m_pendingOutput.clear();
    emit output(text);
}

void TerminalModel::typeCodePoint(char32_t codePoint, int modifiers)
{
    // libvterm encodes the code point with its modifiers into the output callback; nothing leaves
    // until flushOutput.
    vterm_keyboard_unichar(m_vt, uint32_t(codePoint), VTermModifier(modifiers));
}

void TerminalModel::sendText(const QString &text)
{
    for (char32_t codePoint : text.toUcs4())
        typeCodePoint(codePoint, VTERM_MOD_NONE);
    flushOutput();
}

void TerminalModel::paste(const QString &text)
{
    // Line breaks are pasted as Enter; escape characters are dropped so the
    // text cannot end a bracketed paste early or smuggle in control sequences.
    QString clean = text;
    // CR LF first, so a Windows line break becomes one Enter, not two.
    clean.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    clean.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    clean.remove(QChar(0x1b));
    if (clean.isEmpty())
        return;
    vterm_keyboard_start_paste(m_vt);
    for (char32_t codePoint : clean.toUcs4())
        typeCodePoint(codePoint, VTERM_MOD_NONE);
    vterm_keyboard_end_paste(m_vt);
    flushOutput();
}

bool TerminalModel::keyPress(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    int mod = VTERM_MOD_NONE;
    if (modifiers & Qt::ShiftModifier)
        mod |= VTERM_MOD_SHIFT;
    if (modifiers & Qt::AltModifier)
        mod |= VTERM_MOD_ALT;
    if (modifiers & Qt::ControlModifier)
        mod |= VTERM_MOD_CTRL;

    VTermKey vkey;
    // Qt reports Shift+Tab as Backtab; it is sent as Tab with Shift whatever the event's own
    // modifiers.
    if (key == Qt::Key_Backtab) {
        vterm_keyboard_key(m_vt, VTERM_KEY_TAB, VTermModifier(mod | VTERM_MOD_SHIFT));
    } else if (vtermKey(key, &vkey)) {
        vterm_keyboard_key(m_vt, vkey, VTermModifier(mod));
    } else if (mod & VTERM_MOD_CTRL) {
        const int byte = controlByte(key);
        if (byte < 0)
            return false;
        // Only Alt goes along with the control byte, so Ctrl and Shift are not encoded a second
        // time.
        typeCodePoint(char32_t(byte), mod & VTERM_MOD_ALT);
    } else {
        const QList<uint> codePoints = text.toUcs4();
        // Empty text or text holding a control character is left to the caller by returning false,
        // as are Ctrl keys with no control byte.
        if (codePoints.isEmpty()
            || std::any_of(codePoints.begin(), codePoints.end(), [](uint c) { return c < 0x20 || c == 0x7f; }))
            return false;
        for (uint codePoint : codePoints)
            typeCodePoint(char32_t(codePoint), mod & VTERM_MOD_ALT);
    }
    flushOutput();
    return true;
}

void TerminalModel::resize(int columns, int rows, int pixelWidth, int pixelHeight)
{
    // At least one cell each way; an unchanged size does nothing.
    columns = std::max(1, columns);
    rows = std::max(1, rows);
    if (columns == m_columns && rows == m_rows)
        return;
    const bool shorter = rows < m_rows;
    m_columns = columns;
    m_rows = rows;
    // libvterm runs the resize callback from here, moving rows and the scroll-back.
    vterm_set_size(m_vt, rows, columns);
    if (shorter) {
        // libvterm keeps a scrolling region that no longer fits the shorter
        // screen, and the next line feed then runs past its rows. Reset the
        // region, as xterm does on a resize, and leave the cursor where it is.
        VTermPos cursor;
        vterm_state_get_cursorpos(vterm_obtain_state(m_vt), &cursor);
        // ESC [ r clears the region and homes the cursor, so a move back to the saved place
        // follows: a cursor at row 4, column 0 sends ESC [ r ESC [ 5 ; 1 H, one-based. Written
        // straight to libvterm, not through the filter.
        const QByteArray reset =
            "\x1b[r\x1b[" + QByteArray::number(cursor.row + 1) + ';' + QByteArray::number(cursor.col + 1) + 'H';
        vterm_input_write(m_vt, reset.constData(), size_t(reset.size()));
    }
    damageAll();
    // Reports the new cell and pixel size to listeners.
    emit resized(columns, rows, pixelWidth, pixelHeight);
    emitChanged();
}

} // namespace morvane
