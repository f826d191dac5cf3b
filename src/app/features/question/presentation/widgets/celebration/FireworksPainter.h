#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <array>

class QPainter;

namespace morvane {

// One burst of the success dialog's firework; the centre is a fraction of
// the painted area.
struct FireworkBurst
{
    QPointF center;
    QColor color;
    qreal delay = 0;
    int particles = 0;
    qreal radius = 0;
};

// One burst as it is painted at one moment of the animation.
struct BurstFrame
{
    bool visible = false; // false before the burst's delay has passed
    qreal t = 0;
    QPointF center;
    QColor color;
    QList<QPointF> dots;
    qreal dotRadius = 0;
    qreal dotOpacity = 0;
    qreal glowRadius = 0;
    qreal glowOpacity = 0;
};

// The y of the cubic Bézier easing curve through (0,0), (x1,y1), (x2,y2),
// (1,1) at the given x (clamped to 0 to 1).
qreal cubicBezierEase(qreal x1, qreal y1, qreal x2, qreal y2, qreal x);

const std::array<FireworkBurst, 3> &fireworkBursts();
// Burst `index` at `progress` (0 to 1) over an area of `size`.
BurstFrame burstFrame(int index, qreal progress, QSizeF size);
// Paints every burst; nothing on an empty area.
void paintFireworks(QPainter &painter, QSizeF size, qreal progress);

// Paints the firework at `progress`; FireworksCelebration animates it. It
// takes no input, so the dialog's buttons above stay reachable.
class FireworksPainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)

public:
    explicit FireworksPainter(QQuickItem *parent = nullptr);

    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);

    void paint(QPainter *painter) override;

signals:
    void progressChanged();

private:
    qreal m_progress = 0;
};

} // namespace morvane
