#include "shared/terminal/TerminalView.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethod>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace morvane {

namespace {

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_unknown;
}

// Cells of one run of text drawn with a single call: same colour and style.
struct TextRun
{
    QString text;
    qreal x = 0;
    QColor color;
    quint8 attrs = 0;
    bool narrow = false;
    bool ascii = true; // plain printable ASCII and blanks
};

} // namespace

QFont TerminalView::terminalFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("Consolas"), QStringLiteral("Menlo"), QStringLiteral("Monaco"),
                      QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Courier New"), QStringLiteral("NotoSansSC"),
                      QStringLiteral("monospace")});
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(fontPixelSize);
    font.setKerning(false);
    return font;
}

TerminalView::TerminalView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_font(terminalFont())
    , m_boldFont(m_font)
    , m_narrowFont(m_font)
{
    m_boldFont.setBold(true);
    // CJK fonts draw box lines and other one-cell symbols a full em wide.
    m_narrowFont.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                              QStringLiteral("Menlo"), QStringLiteral("Consolas"),
                              QStringLiteral("Noto Sans Mono CJK SC")});
    // Families differ in their metrics, so the cell is measured, never assumed.
    const QFontMetricsF metrics(m_font);
    m_cellWidth = metrics.horizontalAdvance(QLatin1Char('M'));
    m_cellHeight = fontPixelSize * lineHeight;
    m_ascent = (m_cellHeight - metrics.height()) / 2 + metrics.ascent();
    m_asciiGlyphs[0] = asciiGlyphs(m_font);
    m_asciiGlyphs[1] = asciiGlyphs(m_boldFont);

    m_repaintTimer.setSingleShot(true);
    connect(&m_repaintTimer, &QTimer::timeout, this, &TerminalView::flushRepaint);
    m_sinceRepaint.start();
    setOpaquePainting(true);
    setFlag(ItemAcceptsInputMethod, true);
    setFlag(ItemIsFocusScope, false);
    setActiveFocusOnTab(false);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
#if QT_CONFIG(cursor)
    setCursor(Qt::IBeamCursor);
#endif
}

void TerminalView::setModel(TerminalModel *model)
{
    if (m_model == model)
        return;
    if (m_model)
        QObject::disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    // A selection belongs to the buffer it was made in.
    clearSelection();
    m_scrollOffset = 0;
    m_preedit.clear();
    if (m_model) {
        m_lineZeroSeen = m_model->lineId(0);
        connect(m_model, &TerminalModel::changed, this, &TerminalView::onModelChanged);
        // The end of a burst is drawn at once, not after the flood spacing.
        connect(m_model, &TerminalModel::caughtUp, this, &TerminalView::flushRepaint);
        connect(m_model, &QObject::destroyed, this, [this] { repaintAll(); });
        fitModel();
    }
    emit scrolled();
    emit modelChanged();
    repaintAll();
}

void TerminalView::setTheme(Theme theme)
{
    if (m_themeKind == theme)
        return;
    m_themeKind = theme;
    m_theme = theme == Light ? TerminalTheme::light() : TerminalTheme::dark();
    emit themeChanged();
    repaintAll();
}

void TerminalView::repaintAll()
{
    // Never update() with no rectangle: Qt reads that as "all" only while no
    // other part is pending, and a row update that follows would shrink it.
    update(QRect(0, 0, int(std::ceil(width())), int(std::ceil(height()))));
}

void TerminalView::onModelChanged()
{
    // While the learner reads the scroll-back, new output must not move the text under them.
    const qint64 lineZero = m_model->lineId(0);
    if (m_scrollOffset > 0 && lineZero != m_lineZeroSeen)
        scrollTo(m_scrollOffset + int(lineZero - m_lineZeroSeen));
    else if (m_scrollOffset > m_model->scrollbackSize())
        scrollTo(m_model->scrollbackSize());
    m_lineZeroSeen = lineZero;
    const auto [top, bottom] = m_model->damagedRows();
    if (m_scrollOffset > 0 || !m_preedit.isEmpty() || hasSelection()) {
        scheduleRepaint(QRect(0, 0, int(std::ceil(width())), int(std::ceil(height()))));
    } else if (top <= bottom) {
        // Rows outside the damage keep their pixels; a newline at the bottom
        // still redraws the whole screen, as every row moved.
        const qreal y = std::floor(top * m_cellHeight);
        scheduleRepaint(QRectF(0, y, width(), std::ceil((bottom + 1) * m_cellHeight) - y).toAlignedRect());
    }
}

void TerminalView::scheduleRepaint(const QRect &area)
{
    m_pendingRepaint |= area;
    // Repaints that follow each other closely (a program pouring out output)
    // are drawn at most every floodFrameMs: each frame holds the UI thread
    // until the one before is on screen, time the emulator needs for the
    // output. A repaint after a pause (an echoed key) is drawn at once.
    const qint64 wait = floodFrameMs - m_sinceRepaint.elapsed();
    if (wait <= 0) {
        flushRepaint();
        return;
    }
    if (!m_repaintTimer.isActive())
        m_repaintTimer.start(int(wait));
}

void TerminalView::flushRepaint()
{
    m_repaintTimer.stop();
    if (m_pendingRepaint.isEmpty())
        return;
    update(m_pendingRepaint);
    m_pendingRepaint = QRect();
    m_sinceRepaint.restart();
}

void TerminalView::scrollTo(int offset)
{
    const int limit = m_model ? m_model->scrollbackSize() : 0;
    offset = std::clamp(offset, 0, limit);
    if (offset == m_scrollOffset)
        return;
    m_scrollOffset = offset;
    emit scrolled();
    repaintAll();
}

void TerminalView::fitModel()
{
    // A hidden tab may report no size; the pty keeps its last real one.
    if (!m_model || !isVisible() || width() < m_cellWidth || height() < m_cellHeight)
        return;
    const int columns = int(std::floor(width() / m_cellWidth));
    const int rows = int(std::floor(height() / m_cellHeight));
    m_model->resize(columns, rows, int(std::lround(columns * m_cellWidth)), int(std::lround(rows * m_cellHeight)));
}

// The size the layout settles on before the next frame: a layout that
// moves the view passes through sizes it never shows, and a narrower one
// would cut every longer line of the screen for good.
void TerminalView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        if (window())
            polish();
        else
            fitModel();
    }
}

void TerminalView::updatePolish()
{
    QQuickPaintedItem::updatePolish();
    fitModel();
}

void TerminalView::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue)
        fitModel();
    if (change == ItemActiveFocusHasChanged)
        repaintAll(); // the cursor shows only with focus
}

void TerminalView::requestKeyboard()
{
    forceActiveFocus(Qt::OtherFocusReason);
    if (QInputMethod *inputMethod = QGuiApplication::inputMethod())
        inputMethod->show();
}

TerminalView::AsciiGlyphs TerminalView::asciiGlyphs(const QFont &font)
{
    AsciiGlyphs table;
    QString text;
    for (char16_t c = 0x20; c < 0x7f; ++c)
        text += QChar(c);
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs.front().glyphIndexes().size() != text.size())
        return table;
    const QList<quint32> glyphs = runs.front().glyphIndexes();
    const QList<QPointF> positions = runs.front().positions();
    table.advance = positions[1].x() - positions[0].x();
    for (int i = 0; i < text.size(); ++i) {
        if (positions[i].x() - positions[0].x() != i * table.advance)
            return table;
        table.glyphs[i] = glyphs[i];
    }
    table.font = runs.front().rawFont();
    table.valid = true;
    return table;
}

void TerminalView::paintRow(QPainter *painter, int row, int line)
{
    const qreal y = row * m_cellHeight;
    const int columns = m_model->columns();
    TextRun run;
    int pendingSpaces = 0;
    std::vector<quint32> glyphs;
    std::vector<QPointF> positions;
    const auto flush = [&] {
        pendingSpaces = 0;
        if (run.text.isEmpty())
            return;
        painter->setPen(run.color);
        const AsciiGlyphs &ascii = m_asciiGlyphs[run.attrs & TerminalCell::Bold ? 1 : 0];
        if (run.ascii && ascii.valid) {
            // The glyphs and places the layout gives this text, without laying it out.
            glyphs.clear();
            positions.clear();
            for (qsizetype i = 0; i < run.text.size(); ++i) {
                const char16_t c = run.text.at(i).unicode();
                if (c == u' ')
                    continue;
                glyphs.push_back(ascii.glyphs[c - 0x20]);
                positions.emplace_back(i * ascii.advance, 0);
            }
            QGlyphRun glyphRun;
            glyphRun.setRawFont(ascii.font);
            glyphRun.setRawData(glyphs.data(), positions.data(), int(glyphs.size()));
            painter->drawGlyphRun(QPointF(run.x, y + m_ascent), glyphRun);
        } else {
            painter->setFont(run.narrow ? m_narrowFont : run.attrs & TerminalCell::Bold ? m_boldFont : m_font);
            painter->drawText(QPointF(run.x, y + m_ascent), run.text);
        }
        run.text.clear();
    };
    // Most cells share their colours with the cell before.
    TerminalColor lastFg, lastBg;
    QColor lastFgColor = m_theme.resolve(lastFg, true);
    QColor lastBgColor = m_theme.resolve(lastBg, false);

    for (int column = 0; column < columns; ++column) {
        const TerminalCell cell = m_model->cellAt(line, column);
        if (cell.width == 0)
            continue; // the right half of a wide character
        if (!(cell.fg == lastFg)) {
            lastFg = cell.fg;
            lastFgColor = m_theme.resolve(lastFg, true);
        }
        if (!(cell.bg == lastBg)) {
            lastBg = cell.bg;
            lastBgColor = m_theme.resolve(lastBg, false);
        }
        QColor fg = lastFgColor;
        QColor bg = lastBgColor;
        if (cell.has(TerminalCell::Reverse))
            std::swap(fg, bg);
        const qreal x = column * m_cellWidth;
        const qreal w = cell.width * m_cellWidth;
        if (bg != m_theme.background)
            painter->fillRect(QRectF(x, y, w, m_cellHeight), bg);
        if (cell.has(TerminalCell::Underline) || cell.has(TerminalCell::Strike)) {
            painter->setPen(fg);
            if (cell.has(TerminalCell::Underline))
                painter->drawLine(QPointF(x, y + m_ascent + 1.5), QPointF(x + w, y + m_ascent + 1.5));
            if (cell.has(TerminalCell::Strike))
                painter->drawLine(QPointF(x, y + m_cellHeight / 2), QPointF(x + w, y + m_cellHeight / 2));
        }

        const char32_t ch = cell.ch ? cell.ch : U' ';
        const quint8 style = cell.attrs & TerminalCell::Bold;
        // Plain ASCII shares the font's own advance, which is the cell width:
        // a run of it, blanks included, goes in one call. Anything else is
        // placed cell by cell.
        if (ch == U' ' && !cell.marks[0]) {
            if (!run.text.isEmpty())
                ++pendingSpaces;
            continue;
        }
        if (ch < 0x7f && ch > 0x20 && !cell.marks[0]) {
            if (!run.text.isEmpty() && (run.color != fg || run.attrs != style))
                flush();
            if (run.text.isEmpty()) {
                run.x = x;
                run.color = fg;
                run.attrs = style;
            } else if (pendingSpaces > 0) {
                run.text += QString(pendingSpaces, QLatin1Char(' '));
            }
            pendingSpaces = 0;
            run.text += QChar(char16_t(ch));
            continue;
        }
        flush();
        run.x = x;
        run.color = fg;
        run.attrs = style;
        run.narrow = cell.width == 1;
        run.ascii = false;
        run.text = m_model->cellText(line, column);
        flush();
        run.narrow = false;
        run.ascii = true;
    }
    flush();
}

void TerminalView::paint(QPainter *painter)
{
    painter->fillRect(QRectF(0, 0, width(), height()), m_theme.background);
    if (!m_model)
        return;
    const int rows = m_model->rows();
    // Only the rows in the damaged part (see onModelChanged) are drawn again.
    int firstRow = 0;
    int lastRow = rows - 1;
    if (painter->hasClipping()) {
        const QRectF clip = painter->clipBoundingRect();
        firstRow = std::max(0, int(std::floor(clip.top() / m_cellHeight)));
        lastRow = std::min(rows - 1, int(std::ceil(clip.bottom() / m_cellHeight)));
    }
    for (int row = firstRow; row <= lastRow; ++row)
        paintRow(painter, row, row - m_scrollOffset);

    if (hasSelection()) {
        const TerminalPoint from = std::min(m_anchor, m_active);
        const TerminalPoint to = std::max(m_anchor, m_active);
        for (int row = 0; row < rows; ++row) {
            const qint64 id = m_model->lineId(row - m_scrollOffset);
            if (id < from.line || id > to.line)
                continue;
            const int start = id == from.line ? from.column : 0;
            const int end = id == to.line ? to.column : m_model->columns();
            if (end > start)
                painter->fillRect(
                    QRectF(start * m_cellWidth, row * m_cellHeight, (end - start) * m_cellWidth, m_cellHeight),
                    m_theme.selection);
        }
    }

    const int cursorRow = m_model->cursorRow() + m_scrollOffset;
    if (hasActiveFocus() && m_model->cursorVisible() && cursorRow < rows) {
        const QRectF cell(m_model->cursorColumn() * m_cellWidth, cursorRow * m_cellHeight, m_cellWidth, m_cellHeight);
        if (!m_preedit.isEmpty()) {
            // Text the input method is still composing, shown at the cursor.
            const qreal w = QFontMetricsF(m_font).horizontalAdvance(m_preedit);
            painter->fillRect(QRectF(cell.topLeft(), QSizeF(w, m_cellHeight)), m_theme.background);
            painter->setFont(m_font);
            painter->setPen(m_theme.foreground);
            painter->drawText(QPointF(cell.x(), cell.y() + m_ascent), m_preedit);
            painter->drawLine(QPointF(cell.x(), cell.bottom() - 1), QPointF(cell.x() + w, cell.bottom() - 1));
        } else {
            painter->fillRect(cell, m_theme.cursor);
        }
    }
}

TerminalPoint TerminalView::pointAt(const QPointF &position) const
{
    const int rows = m_model->rows();
    const int row = std::clamp(int(std::floor(position.y() / m_cellHeight)), 0, rows - 1);
    const int column = std::clamp(int(std::lround(position.x() / m_cellWidth)), 0, m_model->columns());
    return TerminalPoint{m_model->lineId(row - m_scrollOffset), column};
}

QString TerminalView::selectedText() const
{
    if (!m_model || !hasSelection())
        return {};
    return m_model->text(m_anchor, m_active);
}

void TerminalView::clearSelection()
{
    const bool had = hasSelection();
    m_hasSelection = false;
    m_anchor = m_active = {};
    if (had) {
        emit selectionChanged();
        repaintAll();
    }
}

void TerminalView::selectAll()
{
    if (!m_model)
        return;
    m_anchor = TerminalPoint{m_model->lineId(-m_model->scrollbackSize()), 0};
    m_active = TerminalPoint{m_model->lineId(m_model->rows() - 1), m_model->columns()};
    m_hasSelection = true;
    emit selectionChanged();
    repaintAll();
}

bool TerminalView::event(QEvent *event)
{
    // Keys typed into the terminal belong to the shell, not to page shortcuts.
    if (event->type() == QEvent::ShortcutOverride && m_model && hasActiveFocus()
        && !isModifierKey(static_cast<QKeyEvent *>(event)->key())) {
        event->accept();
        return true;
    }
    return QQuickPaintedItem::event(event);
}

void TerminalView::keyPressEvent(QKeyEvent *event)
{
    if (m_model && m_model->keyPress(event->key(), event->modifiers(), event->text())) {
        event->accept();
        scrollTo(0);
        return;
    }
    event->ignore();
}

void TerminalView::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_model && !event->commitString().isEmpty()) {
        m_model->sendText(event->commitString());
        scrollTo(0);
    }
    m_preedit = event->preeditString();
    event->accept();
    repaintAll();
}

QVariant TerminalView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImHints:
        return int(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhPreferLatin);
    case Qt::ImCursorRectangle:
        if (m_model)
            return QRectF(m_model->cursorColumn() * m_cellWidth, (m_model->cursorRow() + m_scrollOffset) * m_cellHeight,
                          m_cellWidth, m_cellHeight);
        return QRectF();
    case Qt::ImFont:
        return m_font;
    case Qt::ImSurroundingText:
        return QString();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
        return 0;
    default:
        return QQuickPaintedItem::inputMethodQuery(query);
    }
}

void TerminalView::mousePressEvent(QMouseEvent *event)
{
    m_pressPosition = event->position();
    m_dragging = false;
    if (event->button() == Qt::LeftButton && m_model)
        m_anchor = m_active = pointAt(event->position());
    event->accept();
}

void TerminalView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_model)
        return;
    if (!m_dragging && (event->position() - m_pressPosition).manhattanLength() < 4)
        return;
    m_dragging = true;
    m_active = pointAt(event->position());
    m_hasSelection = true;
    emit selectionChanged();
    repaintAll();
}

void TerminalView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        emit secondaryReleased();
    } else if (event->button() == Qt::LeftButton && !m_dragging) {
        clearSelection();
        emit tapped();
    }
    m_dragging = false;
    event->accept();
}

void TerminalView::wheelEvent(QWheelEvent *event)
{
    if (!m_model)
        return;
    // Three lines a notch; touchpads send finer steps, which add up.
    m_wheelRemainder += event->angleDelta().y() / 120.0 * 3;
    const int lines = int(m_wheelRemainder);
    m_wheelRemainder -= lines;
    if (lines == 0) {
        event->accept();
        return;
    }
    if (m_model->altScreen()) {
        // Full-screen programs have no scroll-back: they get arrow keys instead.
        for (int i = 0; i < std::abs(lines); ++i)
            m_model->keyPress(lines > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier, QString());
    } else {
        scrollTo(m_scrollOffset + lines);
    }
    event->accept();
}

} // namespace morvane
