pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Morvane

// The small spinner a busy button shows in place of its text: a turning
// three-quarter arc, 24 × 24 with a 2-px stroke unless told otherwise.
Item {
    id: spinner

    property color color: AppTheme.onColor
    property real strokeWidth: 2
    property bool running: visible

    implicitWidth: 24
    implicitHeight: 24

    Shape {
        id: arc
        anchors.fill: parent
        // Smooth edges on the hardware renderer; the software one always is.
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            strokeColor: spinner.color
            strokeWidth: spinner.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap

            PathAngleArc {
                centerX: arc.width / 2
                centerY: arc.height / 2
                radiusX: (Math.min(arc.width, arc.height) - spinner.strokeWidth) / 2
                radiusY: radiusX
                startAngle: -90
                sweepAngle: 270
            }
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: spinner.running
        }
    }
}
