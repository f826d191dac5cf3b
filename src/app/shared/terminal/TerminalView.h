#pragma once

#include "shared/terminal/TerminalModel.h"
#include "shared/terminal/TerminalTheme.h"

#include <QFont>
#include <QPointer>
#include <QElapsedTimer>
#include <QQuickPaintedItem>
#include <QRawFont>
#include <QTimer>

namespace morvane {

// Paints a TerminalModel as a grid of cells and turns keys, input-method
// text, the mouse and the wheel into terminal actions. It sizes the model to
// fit itself. Repaints follow the model's changes but happen at most once a
// frame, and while output pours in at most every floodFrameMs, so a fast
// program never floods the UI thread with painting.
class TerminalView : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(morvane::TerminalModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(Theme theme READ theme WRITE setTheme NOTIFY themeChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(int scrollOffset READ scrollOffset NOTIFY scrolled)
    Q_PROPERTY(qreal cellWidth READ cellWidth CONSTANT)
    Q_PROPERTY(qreal cellHeight READ cellHeight CONSTANT)

public:
    enum Theme { Dark, Light };
    Q_ENUM(Theme)

    static constexpr int fontPixelSize = 13;
    static constexpr qreal lineHeight = 1.2;
    // The shortest time between two repaints for output (see scheduleRepaint).
    static constexpr int floodFrameMs = 33;

    explicit TerminalView(QQuickItem *parent = nullptr);

    TerminalModel *model() const { return m_model; }
    void setModel(TerminalModel *model);
    Theme theme() const { return m_themeKind; }
    void setTheme(Theme theme);
    const TerminalTheme &colors() const { return m_theme; }

    bool hasSelection() const { return m_hasSelection && m_anchor != m_active; }
    Q_INVOKABLE QString selectedText() const;
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE void selectAll();
    int scrollOffset() const { return m_scrollOffset; }
    qreal cellWidth() const { return m_cellWidth; }
    qreal cellHeight() const { return m_cellHeight; }
    // Focus plus, where there is one, the on-screen keyboard.
    Q_INVOKABLE void requestKeyboard();

    void paint(QPainter *painter) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    static QFont terminalFont();

signals:
    void modelChanged();
    void themeChanged();
    void selectionChanged();
    void scrolled();
    void tapped();
    void secondaryReleased();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void fitModel();
    void onModelChanged();
    void repaintAll();
    void scheduleRepaint(const QRect &area);
    void flushRepaint();
    void scrollTo(int offset);
    TerminalPoint pointAt(const QPointF &position) const;
    void paintRow(QPainter *painter, int row, int line);

    // The glyphs of printable ASCII in a font, as its text layout shapes them,
    // so a run of plain text is drawn without shaping it again each frame.
    struct AsciiGlyphs
    {
        QRawFont font;
        quint32 glyphs[0x7f - 0x20] = {};
        qreal advance = 0;
        bool valid = false; // false when the font lays ASCII out other than one glyph per character at a fixed advance
    };
    static AsciiGlyphs asciiGlyphs(const QFont &font);

    QPointer<TerminalModel> m_model;
    Theme m_themeKind = Dark;
    TerminalTheme m_theme = TerminalTheme::dark();
    QFont m_font;
    QFont m_boldFont;
    QFont m_narrowFont;
    AsciiGlyphs m_asciiGlyphs[2]; // regular, bold
    qreal m_cellWidth = 0;
    qreal m_cellHeight = 0;
    qreal m_ascent = 0;
    int m_scrollOffset = 0;
    qint64 m_lineZeroSeen = 0; // id of screen row 0 at the last repaint, to keep a scrolled view steady
    bool m_hasSelection = false;
    bool m_dragging = false;
    TerminalPoint m_anchor;
    TerminalPoint m_active;
    QPointF m_pressPosition;
    qreal m_wheelRemainder = 0;
    QString m_preedit;
    QRect m_pendingRepaint; // damage held back while output floods in
    QTimer m_repaintTimer;
    QElapsedTimer m_sinceRepaint;
};

} // namespace morvane
