pragma ComponentBehavior: Bound
import QtQuick

// A dialog's buttons at its bottom right, in the order they are written:
// left to right on screen, and so in the order Tab goes through them.
Item {
    id: buttons

    default property alias content: row.data
    property alias spacing: row.spacing
    property real leftPadding: 12
    property real rightPadding: 12
    property real topPadding: 0
    property real bottomPadding: 8

    implicitWidth: row.implicitWidth + buttons.leftPadding + buttons.rightPadding
    implicitHeight: row.implicitHeight + buttons.topPadding + buttons.bottomPadding

    Row {
        id: row
        anchors.right: parent.right
        anchors.rightMargin: buttons.rightPadding
        y: buttons.topPadding
        spacing: 4
    }
}
