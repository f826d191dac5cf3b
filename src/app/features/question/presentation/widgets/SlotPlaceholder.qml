pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// Stands where a panel of the question page is not built yet.
Rectangle {
    id: root

    property string text

    implicitWidth: label.implicitWidth + 32
    implicitHeight: label.implicitHeight + 32
    color: "transparent"
    border.color: AppTheme.divider
    border.width: 1
    radius: 8

    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 16)
        text: root.text
        color: AppTheme.hint
        font: AppTheme.bodyMedium
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
}
