/*
 * Encodes the text with libqrencode into one byte per module whenever the text or error-correction
 * level changes, and paints those modules as a centred square on each repaint. Every setter
 * compares first and returns early when nothing changed, so signals fire only on real changes.
 * Text and level go through encode(), which emits codeChanged and schedules a repaint; size, quiet
 * zone and colours only notify and repaint. encode() keeps m_modules and m_width in step for
 * paint(): either empty and 0, or exactly width × width bytes.
 */
#include "shared/widgets/QrCodeView.h"

#include <QPainter>

#include <qrencode.h>

#include <cmath>
#include <memory>

namespace morvane {

QrCodeView::QrCodeView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    // Modules are drawn on whole pixels; filtering the texture would blur them.
    setAntialiasing(false);
    setSmooth(false);
    // Until setSize is called the implicit size is the 200 default of m_size.
    setImplicitSize(m_size, m_size);
}

void QrCodeView::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    encode();
}

void QrCodeView::setSize(qreal size)
{
    size = std::max<qreal>(0, size);
    // Adding 1 to both sides lets qFuzzyCompare handle a size of 0, which it cannot compare
    // against on its own.
    if (qFuzzyCompare(size + 1, m_size + 1))
        return;
    m_size = size;
    // Only the implicit size follows; paint() draws from the item's actual width and height, so an
    // explicit width or height set from QML wins over `size`.
    setImplicitSize(size, size);
    emit sizeChanged();
}

void QrCodeView::setErrorCorrection(ErrorCorrection level)
{
    if (level == m_level)
        return;
    m_level = level;
    encode();
}

void QrCodeView::setQuietZone(int modules)
{
    // A negative quiet zone is clamped to none rather than shrinking the drawn square.
    modules = std::max(0, modules);
    if (modules == m_quietZone)
        return;
    m_quietZone = modules;
    emit quietZoneChanged();
    update();
}

void QrCodeView::setForeground(const QColor &color)
{
    if (color == m_foreground)
        return;
    m_foreground = color;
    emit colorsChanged();
    update();
}

void QrCodeView::setBackground(const QColor &color)
{
    if (color == m_background)
        return;
    m_background = color;
    emit colorsChanged();
    update();
}

void QrCodeView::encode()
{
    // Cleared before encoding, so a text that fails to encode leaves no stale code behind.
    m_modules.clear();
    m_width = 0;
    // libqrencode refuses the empty text; that and an over-long one stay blank.
    if (!m_text.isEmpty()) {
        // Indexed by m_level, so the order L, M, Q, H of the ErrorCorrection enum must match this
        // table.
        static constexpr QRecLevel levels[] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
        const QByteArray utf8 = m_text.toUtf8();
        // Version 0 lets libqrencode pick the smallest version that fits; the deleter frees the
        // code however this block is left.
        const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
            QRcode_encodeString8bit(utf8.constData(), 0, levels[m_level]), &QRcode_free);
        if (code) {
            m_width = code->width;
            m_modules.resize(qsizetype(m_width) * m_width);
            for (qsizetype i = 0; i < m_modules.size(); ++i)
                m_modules[i] = char(code->data[i] & 1);
        }
    }
    // Emitted even when encoding fails, so moduleCount and encoded fall to 0 together.
    emit codeChanged();
    update();
}

void QrCodeView::paint(QPainter *painter)
{
    const qreal side = std::min(width(), height());
    if (side <= 0)
        return;
    // Work in device pixels: the painter's scale is the device pixel ratio.
    const QTransform world = painter->worldTransform();
    // The horizontal scale is taken as the device pixel ratio; a non-positive one falls back to 1.
    const qreal scale = world.m11() > 0 ? world.m11() : 1;
    painter->save();
    // With only the translation kept, every coordinate below is in device pixels.
    painter->setWorldTransform(QTransform::fromTranslate(world.dx(), world.dy()));
    painter->setRenderHint(QPainter::Antialiasing, false);

    const qreal deviceSide = side * scale;
    const QPointF origin((width() - side) / 2 * scale, (height() - side) / 2 * scale);
    painter->fillRect(QRectF(origin, QSizeF(deviceSide, deviceSide)), m_background);

    if (m_width > 0) {
        const int span = m_width + 2 * m_quietZone;
        // Whole device pixels per module when there is room; the rest of the
        // square is split evenly around the code.
        qreal module = std::floor(deviceSide / span);
        // When the square has fewer device pixels than the modules plus quiet zone need, modules
        // become fractional so the whole code still fits.
        if (module < 1)
            module = deviceSide / span;
        // Example: deviceSide 440, 25 modules, quiet zone 4 gives span 33 and module 13; the code
        // with its zone takes 429 px, so offset is round(5.5) = 6 plus 52 for the quiet zone, 58
        // in all.
        const qreal offset = std::round((deviceSide - module * span) / 2) + m_quietZone * module;
        const QPointF start = origin + QPointF(offset, offset);
        for (int y = 0; y < m_width; ++y) {
            int x = 0;
            while (x < m_width) {
                if (!dark(x, y)) {
                    ++x;
                    continue;
                }
                // One rectangle per run of dark modules in a row.
                const int runStart = x;
                // Stops at the first light module or at the row's end; the outer loop carries on
                // from that x.
                while (x < m_width && dark(x, y))
                    ++x;
                painter->fillRect(
                    QRectF(start.x() + runStart * module, start.y() + y * module, (x - runStart) * module, module),
                    m_foreground);
            }
        }
    }
    painter->restore();
}

} // namespace morvane
