pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// A small tinted label on a set card, with an optional icon or progress bar.
Item {
    id: chip

    property color tint: AppTheme.neutralTint
    property string text
    property string icon
    // 0 to 1, or negative for no bar.
    property real progress: -1
    // Where the tinted shape is drawn: under the label by default. A list of
    // cards gives an item beneath all its cards, and the chip's place in it.
    property Item tintLayer: null
    property point tintPosition

    implicitWidth: row.implicitWidth + 12
    implicitHeight: 22

    Rectangle {
        objectName: "chipTint"
        parent: chip.tintLayer ?? chip
        // Above the frames a list draws in the same layer.
        z: -1
        x: chip.tintLayer ? chip.tintPosition.x : 0
        y: chip.tintLayer ? chip.tintPosition.y : 0
        width: chip.width
        height: chip.height
        visible: chip.visible
        radius: 11
        // A faint tint shows no steps on its edge, and a round shape drawn
        // without smoothing takes a third of the memory under software rendering.
        antialiasing: false
        color: Qt.alpha(chip.tint, 0.12)
    }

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
            textFormat: Text.PlainText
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
