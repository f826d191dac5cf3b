#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// One rail's animation: a 200 ms controller from which the rail's width
// (72 to 240 on desktop, ease-in-out) and its labels' opacity (the last 40 %,
// ease-in) are derived. Each screen's rail has its own, starting closed, so a
// newly opened screen shows its rail opening.
class AppNavigationRailState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool collapsed READ collapsed WRITE setCollapsed NOTIFY inputsChanged)
    Q_PROPERTY(bool desktop READ desktop WRITE setDesktop NOTIFY inputsChanged)
    Q_PROPERTY(qreal progress READ progress NOTIFY valuesChanged)
    Q_PROPERTY(qreal widthAnimation READ widthAnimation NOTIFY valuesChanged)
    Q_PROPERTY(qreal labelOpacity READ labelOpacity NOTIFY valuesChanged)
    Q_PROPERTY(qreal railWidth READ railWidth NOTIFY valuesChanged)
    Q_PROPERTY(qreal targetWidth READ targetWidth NOTIFY inputsChanged)
    Q_PROPERTY(qreal visibleLabelOpacity READ visibleLabelOpacity NOTIFY valuesChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    static constexpr qreal closedWidth = 72;
    static constexpr qreal openDesktopWidth = 240;
    static constexpr int durationMs = 200;

    explicit AppNavigationRailState(QObject *parent = nullptr);

    bool collapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);
    bool desktop() const { return m_desktop; }
    void setDesktop(bool desktop);

    qreal progress() const { return m_progress; }
    qreal widthAnimation() const;
    qreal labelOpacity() const;
    // What the rail shows: the animated values on desktop, closed elsewhere.
    qreal railWidth() const { return m_desktop ? widthAnimation() : closedWidth; }
    qreal visibleLabelOpacity() const { return m_desktop ? labelOpacity() : 0; }
    // The width the rail is heading for (already reached when it is not moving).
    qreal targetWidth() const { return m_desktop && !m_collapsed ? openDesktopWidth : closedWidth; }
    bool running() const { return m_controller.state() == QAbstractAnimation::Running; }

    // Aims the controller: backwards when collapsed, otherwise forwards.
    Q_INVOKABLE void updateAnimation(bool collapsed, bool desktop);
    // Back to closed and aimed again, as a newly built rail.
    Q_INVOKABLE void restart();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void inputsChanged();
    void valuesChanged();
    void runningChanged();

private:
    void runTo(qreal target);

    bool m_collapsed = false;
    bool m_desktop = false;
    bool m_complete = false;
    qreal m_progress = 0;
    QVariantAnimation m_controller;
    QEasingCurve m_widthCurve;
    QEasingCurve m_labelCurve;
};

} // namespace morvane
