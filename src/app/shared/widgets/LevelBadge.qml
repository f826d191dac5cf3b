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
    color: "#F0B826"
    gradient: badge.svip ? svipGradient : null

    Gradient {
        id: svipGradient
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: "#B37CFF" }
        GradientStop { position: 1; color: "#7D42E8" }
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: badge.level
        color: "#FFFFFF"
        font.family: AppTheme.fontFamily
        font.pixelSize: 9
        font.bold: true
    }
}
