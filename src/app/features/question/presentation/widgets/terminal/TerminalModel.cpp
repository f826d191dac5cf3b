/*
 * Wraps a libvterm instance as a Qt terminal model. Shell bytes pass through writeBytes into vterm
 * in time-boxed slices, while vterm callbacks keep the cursor, cursor visibility, the
 * alternate-screen flag and a capped scrollback of lines that scrolled off the top. Reads address
 * visible rows as 0 to rows-1 and scrollback rows by negative index, converting vterm cells to
 * TerminalCell values. Keys, typed text and pastes go through vterm's keyboard encoder, whose
 * bytes collect in m_pendingOutput and leave as the output signal. Each input pass ends with
 * changed and, when the backlog crosses backlogLimit, a congested signal.
 */
#include "features/question/presentation/widgets/terminal/TerminalModel.h"

#include <QElapsedTimer>

#include <vterm.h>

#include <algorithm>

namespace morvane {

namespace {

// libvterm marks the right half of a wide character with this value in chars[0]; cellFrom turns it
// into a width-0 cell and popLine turns it back.
constexpr uint32_t continuationCell = 0xFFFFFFFF;

TerminalColor colorFrom(const VTermColor &color, bool foreground)
{
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color))
        return {};
    if (VTERM_COLOR_IS_INDEXED(&color))
        return TerminalColor{TerminalColor::Indexed, color.indexed.idx, 0};
    // Red, green and blue pack as 0xRRGGBB: 0x12, 0x34 and 0x56 give 0x123456.
    return TerminalColor{TerminalColor::Rgb, 0,
                         (quint32(color.rgb.red) << 16) | (quint32(color.rgb.green) << 8) | color.rgb.blue};
}

VTermColor colorTo(const TerminalColor &color, const VTermColor &fallback)
{
    // A Default colour keeps the fallback, which popLine passes as vterm's default foreground or
    // background.
    VTermColor result = fallback;
    if (color.kind == TerminalColor::Indexed)
        vterm_color_indexed(&result, color.index);
    else if (color.kind == TerminalColor::Rgb)
        vterm_color_rgb(&result, quint8(color.rgb >> 16), quint8(color.rgb >> 8), quint8(color.rgb));
    return result;
}

TerminalCell cellFrom(const VTermScreenCell &cell)
{
    TerminalCell result;
    // Real characters get width at least 1; a continuation cell keeps ch 0 and width 0, which
    // text() skips.
    if (cell.chars[0] == continuationCell) {
        result.width = 0;
    } else {
        result.ch = cell.chars[0];
        result.width = quint8(std::max<int>(1, cell.width));
    }
    // Any underline style becomes one flag, so a line restored by popLine comes back with a single
    // underline.
    result.attrs = (cell.attrs.bold ? TerminalCell::Bold : 0) | (cell.attrs.underline ? TerminalCell::Underline : 0)
                   | (cell.attrs.italic ? TerminalCell::Italic : 0) | (cell.attrs.reverse ? TerminalCell::Reverse : 0)
                   | (cell.attrs.strike ? TerminalCell::Strike : 0);
    result.fg = colorFrom(cell.fg, true);
    result.bg = colorFrom(cell.bg, false);
    return result;
}

bool vtermKey(int key, VTermKey *out)
{
    static const std::pair<int, VTermKey> keys[] = {
        {Qt::Key_Return, VTERM_KEY_ENTER},     {Qt::Key_Enter, VTERM_KEY_ENTER},
        {Qt::Key_Tab, VTERM_KEY_TAB},          {Qt::Key_Backspace, VTERM_KEY_BACKSPACE},
        {Qt::Key_Escape, VTERM_KEY_ESCAPE},    {Qt::Key_Up, VTERM_KEY_UP},
        {Qt::Key_Down, VTERM_KEY_DOWN},        {Qt::Key_Left, VTERM_KEY_LEFT},
        {Qt::Key_Right, VTERM_KEY_RIGHT},      {Qt::Key_Insert, VTERM_KEY_INS},
        {Qt::Key_Delete, VTERM_KEY_DEL},       {Qt::Key_Home, VTERM_KEY_HOME},
        {Qt::Key_End, VTERM_KEY_END},          {Qt::Key_PageUp, VTERM_KEY_PAGEUP},
        {Qt::Key_PageDown, VTERM_KEY_PAGEDOWN},
    };
    for (const auto &[qtKey, vt] : keys) {
        if (qtKey == key) {
            *out = vt;
            return true;
        }
    }
    // F1 to F35 map to function numbers 1 to 35, so F5 becomes VTERM_KEY_FUNCTION(5); anything
    // unlisted returns false so keyPress tries the Ctrl and text paths.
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
    // Letters are contiguous in Qt's key codes, so Ctrl+C gives Key_C - Key_A + 1 = 3 and Ctrl+A
    // gives 1.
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

struct TerminalCallbacks
{
    // libvterm hands back the TerminalModel registered as user data in the constructor.
    static TerminalModel *model(void *user) { return static_cast<TerminalModel *>(user); }

    // No regions are tracked: processInput and resize emit changed for the whole model.
    static int damage(VTermRect, void *) { return 1; }

    static int moveCursor(VTermPos pos, VTermPos, int, void *user)
    {
        model(user)->m_cursorRow = pos.row;
        model(user)->m_cursorColumn = pos.col;
        return 1;
    }

    static int setTermProp(VTermProp prop, VTermValue *value, void *user)
    {
        // Only these two properties are kept; every other one is accepted and ignored.
        if (prop == VTERM_PROP_CURSORVISIBLE)
            model(user)->m_cursorVisible = value->boolean;
        else if (prop == VTERM_PROP_ALTSCREEN)
            model(user)->m_altScreen = value->boolean;
        return 1;
    }

    static int bell(void *user)
    {
        emit model(user)->bell();
        return 1;
    }

    static int pushLine(int columns, const VTermScreenCell *cells, void *user)
    {
        TerminalModel *m = model(user);
        // A negative column count gives an empty line instead of a huge allocation.
        std::vector<TerminalCell> line(size_t(std::max(0, columns)));
        for (int i = 0; i < columns; ++i)
            line[size_t(i)] = cellFrom(cells[i]);
        // Trailing blanks cost memory and carry nothing.
        while (!line.empty() && line.back().ch == 0 && line.back().width == 1 && line.back().attrs == 0
               && line.back().bg.kind == TerminalColor::Default)
            line.pop_back();
        m->m_scrollback.push_back(std::move(line));
        // The cap drops the oldest line, but m_pushedLines keeps counting pushes minus pops
        // without a cap.
        ++m->m_pushedLines;
        if (m->m_scrollback.size() > size_t(TerminalModel::scrollbackLimit))
            m->m_scrollback.pop_front();
        return 1;
    }

    static int popLine(int columns, VTermScreenCell *cells, void *user)
    {
        TerminalModel *m = model(user);
        // Returning 0 tells vterm there is no line to bring back when the screen grows taller.
        if (m->m_scrollback.empty())
            return 0;
        const std::vector<TerminalCell> line = std::move(m->m_scrollback.back());
        m->m_scrollback.pop_back();
        --m->m_pushedLines;
        VTermColor defaultFg;
        VTermColor defaultBg;
        vterm_state_get_default_colors(vterm_obtain_state(m->m_vt), &defaultFg, &defaultBg);
        for (int i = 0; i < columns; ++i) {
            VTermScreenCell &cell = cells[i];
            cell = VTermScreenCell{};
            // Columns past the stored, trimmed line become default blank cells with vterm's
            // default colours.
            const TerminalCell source = size_t(i) < line.size() ? line[size_t(i)] : TerminalCell{};
            cell.chars[0] = source.width == 0 ? continuationCell : uint32_t(source.ch);
            cell.width = char(std::max<int>(1, source.width));
            cell.attrs.bold = source.has(TerminalCell::Bold);
            cell.attrs.underline = source.has(TerminalCell::Underline) ? VTERM_UNDERLINE_SINGLE : 0;
            cell.attrs.italic = source.has(TerminalCell::Italic);
            cell.attrs.reverse = source.has(TerminalCell::Reverse);
            cell.attrs.strike = source.has(TerminalCell::Strike);
            cell.fg = colorTo(source.fg, defaultFg);
            cell.bg = colorTo(source.bg, defaultBg);
        }
        return 1;
    }

    static void output(const char *bytes, size_t length, void *user)
    {
        // Bytes are only buffered here; flushOutput sends them as one signal per key, paste or
        // input pass.
        model(user)->m_pendingOutput.append(bytes, qsizetype(length));
    }
};

namespace {

// The two null slots are the move-rectangle and resize callbacks, which this model does not
// handle.
const VTermScreenCallbacks screenCallbacks = {
    TerminalCallbacks::damage,  nullptr,
    TerminalCallbacks::moveCursor, TerminalCallbacks::setTermProp,
    TerminalCallbacks::bell,    nullptr,
    TerminalCallbacks::pushLine, TerminalCallbacks::popLine,
};

} // namespace

TerminalModel::TerminalModel(QObject *parent)
    : QObject(parent)
    , m_vt(vterm_new(24, 80))
{
    // UTF-8 decoding is on, the alternate screen is enabled so full-screen programs do not push
    // into scrollback, and the reset is a hard one.
    vterm_set_utf8(m_vt, 1);
    vterm_output_set_callback(m_vt, &TerminalCallbacks::output, this);
    m_screen = vterm_obtain_screen(m_vt);
    vterm_screen_set_callbacks(m_screen, &screenCallbacks, this);
    vterm_screen_set_damage_merge(m_screen, VTERM_DAMAGE_SCROLL);
    vterm_screen_enable_altscreen(m_screen, 1);
    vterm_screen_reset(m_screen, 1);
}

TerminalModel::~TerminalModel()
{
    vterm_free(m_vt);
}

TerminalCell TerminalModel::cellAt(int line, int column) const
{
    if (column < 0)
        return {};
    if (line < 0) {
        // -1 is the newest scrollback line: with 100 stored lines, -1 reads index 99 and -101
        // gives index -1, an empty cell.
        const int index = scrollbackSize() + line;
        if (index < 0)
            return {};
        const std::vector<TerminalCell> &cells = m_scrollback[size_t(index)];
        return size_t(column) < cells.size() ? cells[size_t(column)] : TerminalCell{};
    }
    if (line >= m_rows || column >= m_columns)
        return {};
    VTermScreenCell cell;
    if (!vterm_screen_get_cell(m_screen, VTermPos{line, column}, &cell))
        return {};
    return cellFrom(cell);
}

QString TerminalModel::cellText(int line, int column) const
{
    // On screen all code points of the cell are joined, including combining marks; a scrollback
    // cell yields only its first code point.
    if (line >= 0 && line < m_rows && column >= 0 && column < m_columns) {
        VTermScreenCell cell;
        if (!vterm_screen_get_cell(m_screen, VTermPos{line, column}, &cell) || cell.chars[0] == continuationCell)
            return {};
        QString text;
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i)
            text += QString::fromUcs4(reinterpret_cast<const char32_t *>(&cell.chars[i]), 1);
        return text;
    }
    const TerminalCell cell = cellAt(line, column);
    return cell.ch ? QString::fromUcs4(&cell.ch, 1) : QString();
}

QString TerminalModel::lineText(int line) const
{
    return text(TerminalPoint{lineId(line), 0}, TerminalPoint{lineId(line), m_columns});
}

QString TerminalModel::text(TerminalPoint from, TerminalPoint to) const
{
    // Endpoints are put in order, then line ids are clamped to the oldest scrollback line and the
    // last screen row.
    if (to < from)
        std::swap(from, to);
    QStringList lines;
    const qint64 first = std::max<qint64>(from.line, lineId(-scrollbackSize()));
    const qint64 last = std::min<qint64>(to.line, lineId(m_rows - 1));
    for (qint64 id = first; id <= last; ++id) {
        const int line = lineIndex(id);
        const int start = id == from.line ? from.column : 0;
        // Rows that are not the last one run to the row's own width; 1 << 12 only makes sure the
        // bound does not cut a row short.
        const int end = id == to.line ? to.column : std::max(m_columns, 1 << 12);
        const int width = line < 0 ? int(m_scrollback[size_t(scrollbackSize() + line)].size()) : m_columns;
        QString row;
        for (int column = std::max(0, start); column < std::min(end, width); ++column) {
            const TerminalCell cell = cellAt(line, column);
            if (cell.width == 0)
                continue;
            // Empty cells read as spaces, which the trim below removes at the end of each row.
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
    m_input += bytes;
    // While a queued pass is pending, bytes are only appended, so that pass takes them in order
    // behind the earlier ones.
    if (!m_inputQueued)
        processInput();
}

void TerminalModel::processInput()
{
    // A nested call, such as one from a slot of bell during vterm_input_write, returns here and
    // leaves its bytes in m_input for the running loop.
    if (m_processing)
        return;
    m_processing = true;
    // Scrolling costs libvterm a move of the whole screen per line, so a
    // flood is worked in slices with the event loop running in between.
    constexpr qsizetype slice = 4096;
    constexpr qint64 budgetNs = 6'000'000;
    QElapsedTimer clock;
    clock.start();
    // Slices of 4096 bytes run until 6 ms have passed; 1 MB arriving at once takes about 256
    // slices spread over several passes.
    while (m_inputDone < m_input.size() && clock.nsecsElapsed() < budgetNs) {
        const qsizetype n = std::min(slice, m_input.size() - m_inputDone);
        vterm_input_write(m_vt, m_input.constData() + m_inputDone, size_t(n));
        m_inputDone += n;
    }
    // Only a fully consumed buffer is cleared; otherwise one queued pass continues from
    // m_inputDone.
    if (m_inputDone == m_input.size()) {
        m_input.clear();
        m_inputDone = 0;
    } else if (!m_inputQueued) {
        m_inputQueued = true;
        QMetaObject::invokeMethod(this, [this] {
            m_inputQueued = false;
            processInput();
        }, Qt::QueuedConnection);
    }
    m_processing = false;
    vterm_screen_flush_damage(m_screen);
    // Answers to queries (cursor position, device attributes) go back to the program.
    flushOutput();
    const bool congested = backlog() > backlogLimit;
    // The signal fires only when the flag flips, once for each crossing of backlogLimit.
    if (congested != m_congested) {
        m_congested = congested;
        emit this->congested(congested);
    }
    emit changed();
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
    vterm_keyboard_unichar(m_vt, uint32_t(codePoint), VTermModifier(modifiers));
}

void TerminalModel::sendText(const QString &text)
{
    // Code points go to vterm one by one with no paste brackets, then their bytes leave in one
    // signal.
    for (char32_t codePoint : text.toUcs4())
        typeCodePoint(codePoint, VTERM_MOD_NONE);
    flushOutput();
}

void TerminalModel::paste(const QString &text)
{
    // Line breaks are pasted as Enter; escape characters are dropped so the
    // text cannot end a bracketed paste early or smuggle in control sequences.
    QString clean = text;
    clean.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    clean.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    clean.remove(QChar(0x1b));
    if (clean.isEmpty())
        return;
    // The paste markers are only sent by vterm when the running program turned bracketed paste on.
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
    // Backtab arrives as its own key code and is sent as Tab with Shift.
    if (key == Qt::Key_Backtab) {
        vterm_keyboard_key(m_vt, VTERM_KEY_TAB, VTermModifier(mod | VTERM_MOD_SHIFT));
    } else if (vtermKey(key, &vkey)) {
        vterm_keyboard_key(m_vt, vkey, VTermModifier(mod));
    } else if (mod & VTERM_MOD_CTRL) {
        const int byte = controlByte(key);
        if (byte < 0)
            return false;
        // Shift is dropped here, but Alt stays, so it can still modify the control byte.
        typeCodePoint(char32_t(byte), mod & VTERM_MOD_ALT);
    } else {
        const QList<uint> codePoints = text.toUcs4();
        // Text holding control characters is refused, as those come through the named keys; false
        // lets the caller handle the key.
        if (codePoints.isEmpty() || std::any_of(codePoints.begin(), codePoints.end(), [](uint c) {
                return c < 0x20 || c == 0x7f;
            }))
            return false;
        for (uint codePoint : codePoints)
            typeCodePoint(char32_t(codePoint), mod & VTERM_MOD_ALT);
    }
    flushOutput();
    return true;
}

void TerminalModel::resize(int columns, int rows, int pixelWidth, int pixelHeight)
{
    // Sizes are clamped to at least 1, and a change of pixel size alone emits nothing.
    columns = std::max(1, columns);
    rows = std::max(1, rows);
    if (columns == m_columns && rows == m_rows)
        return;
    m_columns = columns;
    m_rows = rows;
    // Shrinking or growing can push lines to scrollback or pop them back through the callbacks
    // above before changed fires.
    vterm_set_size(m_vt, rows, columns);
    vterm_screen_flush_damage(m_screen);
    emit resized(columns, rows, pixelWidth, pixelHeight);
    emit changed();
}

} // namespace morvane
