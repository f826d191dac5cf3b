pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// A small tinted label on a set card, with an optional icon or progress bar.
Rectangle {
    id: chip

    property color tint: AppTheme.neutralTint
    property string text
    property string icon
    // 0 to 1, or negative for no bar.
    property real progress: -1

    implicitWidth: row.implicitWidth + 12
    implicitHeight: 22
    radius: 11
    // A faint tint shows no steps on its edge, and a round shape drawn without
    // smoothing takes a third of the memory under software rendering.
    antialiasing: false
    color: Qt.alpha(chip.tint, 0.12)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4

        Text {
            visible: chip.icon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            font.family: AppTheme.iconFontFamily
            font.pixelSize: 12
            color: chip.tint
            text: chip.icon
        }
        Rectangle {
            objectName: "progressBar"
            visible: chip.progress >= 0
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 4
            radius: 2
            color: Qt.alpha(chip.tint, 0.25)
            Rectangle {
                width: parent.width * Math.max(0, chip.progress)
                height: parent.height
                radius: 2
                color: chip.tint
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 11
            color: chip.tint
            textFormat: Text.PlainText
            text: chip.text
        }
    }
}
