pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// The success dialog's firework: three bursts over 1800 ms, eased out,
// played once from `start`. It fills its parent and takes no input.
FireworksPainter {
    id: root

    readonly property alias running: animation.running
    // Counts up once per play; each step plays the firework from the start.
    property int plays: 0

    onPlaysChanged: root.start()

    function start() {
        animation.restart()
    }

    NumberAnimation {
        id: animation
        target: root
        property: "progress"
        from: 0
        to: 1
        duration: 1800
        easing.type: Easing.Bezier
        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
    }
}
