pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// Centres its child, limits it to `maxWidth` and keeps 16 px around it
// inside that limit.
Item {
    id: area

    default property Item child
    property real maxWidth: Infinity

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    Control {
        id: frame
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(area.width, area.maxWidth)
        height: area.height
        padding: 16
        contentItem: area.child
    }
}
