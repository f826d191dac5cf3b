pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Morvane

// The green run button: a spinner and "运行中..." while a run or judgement
// is on its way, otherwise a play icon and "运行".
Button {
    id: root

    property bool busy: false

    objectName: "runButton"
    text: root.busy ? "运行中..." : "运行"
    enabled: !root.busy
    font: AppTheme.labelLarge
    leftPadding: 14
    rightPadding: 16
    topPadding: 6
    bottomPadding: 6

    contentItem: Row {
        spacing: 6

        BusyIndicator {
            objectName: "runBusyIndicator"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.busy
            running: root.busy
            width: 16
            height: 16
            padding: 0
            Material.accent: "#FFFFFF"
        }
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.busy
            icon: "\ue037" // play_arrow
            size: 18
            color: "#FFFFFF"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: root.font
            color: "#FFFFFF"
        }
    }

    background: Rectangle {
        implicitHeight: 36
        radius: 18
        color: root.enabled ? (root.down ? "#388E3C" : AppTheme.successGreen) : "#81C784"
    }
}
