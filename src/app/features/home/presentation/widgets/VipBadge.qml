pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The membership level's wire value in its colour, on a tint of it.
Rectangle {
    id: chip

    // "FREE", "VIP" or "SVIP".
    required property string level
    readonly property color levelColor: AppTheme.getVipColor(chip.level)

    implicitWidth: levelText.implicitWidth + 20
    implicitHeight: levelText.implicitHeight + 8
    radius: AppRadius.medium
    color: Qt.alpha(chip.levelColor, 0.12)
    border.color: chip.levelColor

    Label {
        id: levelText
        objectName: "levelText"
        anchors.centerIn: parent
        text: chip.level
        textFormat: Text.PlainText
        font.bold: true
        font.pixelSize: 13
        color: chip.levelColor
    }
}
