pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// The "vip" / "svip" pill over an avatar's corner.
Rectangle {
    id: badge

    // "vip" or "svip".
    required property string level

    readonly property bool svip: level === "svip"

    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 4
    radius: 10
    color: AppTheme.vipGold
    gradient: badge.svip ? svipGradient : null

    Gradient {
        id: svipGradient
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: AppTheme.svipStart }
        GradientStop { position: 1; color: AppTheme.svipEnd }
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: badge.level
        textFormat: Text.PlainText
        color: AppTheme.onColor
        font.family: AppTheme.fontFamily
        font.pixelSize: 9
        font.bold: true
    }
}
