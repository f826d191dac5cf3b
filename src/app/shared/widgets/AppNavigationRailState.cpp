/*
 * Drives one rail's opening and closing from a single progress value, 0 for closed and 1 for open,
 * that a QVariantAnimation moves. The width and the label opacity are not stored: each read maps
 * the current progress through one of two Bezier easing curves. The setters store their inputs,
 * but they aim the controller only after componentComplete; before that, inputs set from QML are
 * only recorded, and componentComplete makes the first updateAnimation call.
 */
#include "shared/widgets/AppNavigationRailState.h"

#include <QPointF>

#include <cmath>

namespace morvane {

namespace {

QEasingCurve cubic(QPointF c1, QPointF c2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(c1, c2, QPointF(1, 1));
    return curve;
}

// The share of progress before labels begin to show; with 0.6, a progress of 0.8 reaches the label
// curve as (0.8 − 0.6) / 0.4 = 0.5.
constexpr qreal labelStart = 0.6;

} // namespace

AppNavigationRailState::AppNavigationRailState(QObject *parent)
    : QObject(parent)
    , m_widthCurve(cubic({0.42, 0}, {0.58, 1}))
    , m_labelCurve(cubic({0.42, 0}, {1, 1}))
{
    // Each animation step copies the value into m_progress and announces every derived value at
    // once.
    connect(&m_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        emit valuesChanged();
    });
    connect(&m_controller, &QAbstractAnimation::stateChanged, this, &AppNavigationRailState::runningChanged);
}

void AppNavigationRailState::setCollapsed(bool collapsed)
{
    if (m_collapsed == collapsed)
        return;
    m_collapsed = collapsed;
    emit inputsChanged();
    if (m_complete)
        updateAnimation(m_collapsed, m_desktop);
}

void AppNavigationRailState::setDesktop(bool desktop)
{
    if (m_desktop == desktop)
        return;
    m_desktop = desktop;
    emit inputsChanged();
    // The end width changes with the window class; values follow at once.
    emit valuesChanged();
    if (m_complete)
        updateAnimation(m_collapsed, m_desktop);
}

qreal AppNavigationRailState::widthAnimation() const
{
    const qreal end = m_desktop ? openDesktopWidth : closedWidth;
    // On desktop a curve value of 0.5 gives 72 + (240 − 72) × 0.5 = 156; off desktop the end is
    // 72, so the width stays at 72.
    return closedWidth + (end - closedWidth) * m_widthCurve.valueForProgress(m_progress);
}

qreal AppNavigationRailState::labelOpacity() const
{
    if (m_progress <= labelStart)
        return 0;
    return m_labelCurve.valueForProgress((m_progress - labelStart) / (1 - labelStart));
}

void AppNavigationRailState::updateAnimation(bool collapsed, bool desktop)
{
    if (m_desktop != desktop) {
        m_desktop = desktop;
        emit inputsChanged();
        emit valuesChanged();
    }
    if (m_collapsed != collapsed) {
        m_collapsed = collapsed;
        emit inputsChanged();
    }
    // Collapsing runs progress back to 0 and opening runs it to 1; on either kind of window the
    // same progress is used, only the width's end differs.
    runTo(collapsed ? 0 : 1);
}

void AppNavigationRailState::restart()
{
    m_controller.stop();
    m_progress = 0;
    emit valuesChanged();
    updateAnimation(m_collapsed, m_desktop);
}

void AppNavigationRailState::componentComplete()
{
    m_complete = true;
    updateAnimation(m_collapsed, m_desktop);
}

void AppNavigationRailState::runTo(qreal target)
{
    // An animation already heading for the same end is left alone, so repeated calls don't restart
    // its timing.
    if (m_controller.state() == QAbstractAnimation::Running && qFuzzyCompare(m_controller.endValue().toReal(), target))
        return;
    m_controller.stop();
    const qreal distance = std::abs(target - m_progress);
    if (distance <= 0)
        return;
    // Like the toolkit's controller: the time left is the share of the way left.
    m_controller.setStartValue(m_progress);
    m_controller.setEndValue(target);
    // The duration is the share of the way left: from progress 0.25 to 1 the distance 0.75 gives
    // qRound(200 × 0.75) = 150 ms, and never less than 1 ms.
    m_controller.setDuration(qMax(1, qRound(durationMs * distance)));
    m_controller.start();
}

} // namespace morvane
