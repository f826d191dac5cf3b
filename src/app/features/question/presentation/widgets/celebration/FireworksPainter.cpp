/*
 * Computes and paints the success dialog's firework from three fixed bursts. Each burst starts
 * after its delay and runs over burstShare of the animation's progress. burstFrame turns a burst
 * index, progress and painted size into dot positions, radii and opacities, using cubic Bézier
 * easing for spread and fade. paintFireworks draws each visible frame. FireworksPainter is the
 * Quick item that repaints whenever its progress changes.
 */
#include "features/question/presentation/widgets/celebration/FireworksPainter.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace morvane {

namespace {

// The time curve of each burst: it spreads over 62 % of the animation.
constexpr qreal burstShare = 0.62;

// One coordinate of a cubic Bézier with end points 0 and 1 at parameter u; the start term
// vanishes. Example: p1 = p2 = 0 at u = 0.5 gives 0.125.
qreal bezierCoordinate(qreal p1, qreal p2, qreal u)
{
    const qreal v = 1 - u;
    return 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u;
}

} // namespace

qreal cubicBezierEase(qreal x1, qreal y1, qreal x2, qreal y2, qreal x)
{
    x = std::clamp(x, qreal(0), qreal(1));
    // The ends are returned exactly, skipping the search.
    if (x == 0 || x == 1)
        return x;
    // With x1 and x2 within 0 to 1 the curve's x grows with its parameter,
    // so halving the parameter's range finds the one that gives x.
    qreal low = 0;
    qreal high = 1;
    // Sixty halvings shrink the interval to 2^-60, finer than a double can tell apart near 1.
    for (int step = 0; step < 60; ++step) {
        const qreal middle = (low + high) / 2;
        if (bezierCoordinate(x1, x2, middle) < x)
            low = middle;
        else
            high = middle;
    }
    return bezierCoordinate(y1, y2, (low + high) / 2);
}

const std::array<FireworkBurst, 3> &fireworkBursts()
{
    // Fields in order: centre fraction, colour, delay, particle count, radius in pixels.
    static const std::array<FireworkBurst, 3> bursts{{
        {QPointF(0.20, 0.22), QColor::fromRgba(0xFFFFB300), 0.00, 18, 52},
        {QPointF(0.78, 0.20), QColor::fromRgba(0xFF42A5F5), 0.08, 20, 56},
        {QPointF(0.48, 0.12), QColor::fromRgba(0xFF66BB6A), 0.16, 16, 46},
    }};
    return bursts;
}

BurstFrame burstFrame(int index, qreal progress, QSizeF size)
{
    BurstFrame frame;
    if (index < 0 || index >= int(fireworkBursts().size()))
        return frame;
    const FireworkBurst &burst = fireworkBursts()[std::size_t(index)];
    // Example: burst 2 with delay 0.16 at progress 0.47 gives (0.47 − 0.16) / 0.62 = 0.5. It
    // reaches t = 1 at progress 0.78, the last burst to finish.
    frame.t = std::clamp((progress - burst.delay) / burstShare, qreal(0), qreal(1));
    frame.center = QPointF(burst.center.x() * size.width(), burst.center.y() * size.height());
    frame.color = burst.color;
    // At t = 0 the frame stays invisible but still carries its centre and colour.
    if (frame.t == 0)
        return frame;
    frame.visible = true;
    const qreal t = frame.t;
    const qreal spread = cubicBezierEase(0.215, 0.61, 0.355, 1, t);
    // The fade is clamped so an easing value past 1 cannot give a negative opacity.
    const qreal fade = std::clamp(1 - cubicBezierEase(0.42, 0, 1, 1, t), qreal(0), qreal(1));
    // The radius shrinks from 3.4 and stops at 1.2 from t ≈ 0.647 on.
    frame.dotRadius = std::max((1 - t) * 3.4, 1.2);
    frame.dotOpacity = 0.9 * fade;
    frame.dots.reserve(burst.particles);
    for (int k = 0; k < burst.particles; ++k) {
        // Dots are evenly spaced. The per-burst offset of index × 0.14 rad keeps the bursts'
        // patterns from lining up.
        const qreal angle = k * 2 * M_PI / burst.particles + index * 0.14;
        frame.dots.append(frame.center + QPointF(std::cos(angle), std::sin(angle)) * burst.radius * spread);
    }
    frame.glowRadius = (1 - t) * 10 + 4;
    frame.glowOpacity = 0.25 * fade;
    return frame;
}

void paintFireworks(QPainter &painter, QSizeF size, qreal progress)
{
    // Written as !(x > 0) so NaN sizes return as well.
    if (!(size.width() > 0) || !(size.height() > 0))
        return;
    // save and restore keep the pen, brush and hint from leaking to the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int index = 0; index < int(fireworkBursts().size()); ++index) {
        const BurstFrame frame = burstFrame(index, progress, size);
        if (!frame.visible)
            continue;
        QColor dot = frame.color;
        dot.setAlphaF(float(frame.dotOpacity));
        painter.setBrush(dot);
        for (const QPointF &center : frame.dots)
            painter.drawEllipse(center, frame.dotRadius, frame.dotRadius);
        // The glow is drawn after the dots, over them.
        QColor glow = frame.color;
        glow.setAlphaF(float(frame.glowOpacity));
        painter.setBrush(glow);
        painter.drawEllipse(frame.center, frame.glowRadius, frame.glowRadius);
    }
    painter.restore();
}

FireworksPainter::FireworksPainter(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // Disabled and with no accepted buttons, the item lets clicks through to the dialog beneath.
    setEnabled(false);
    setAcceptedMouseButtons(Qt::NoButton);
}

void FireworksPainter::setProgress(qreal progress)
{
    // qFuzzyCompare fails near 0, so both sides are shifted by 1. Example: 0 and 1e-13 count as
    // equal, and no repaint follows.
    if (qFuzzyCompare(progress + 1, m_progress + 1))
        return;
    m_progress = progress;
    emit progressChanged();
    update();
}

void FireworksPainter::paint(QPainter *painter)
{
    paintFireworks(*painter, size(), m_progress);
}

} // namespace morvane
