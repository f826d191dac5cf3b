pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The detail page's main action: join a set that is not joined, continue a
// joined one; a small spinner and a disabled button while either runs.
Button {
    id: control
    objectName: "actionButton"

    required property bool joined
    required property bool joining
    required property bool resuming

    signal joinRequested()
    signal resumeRequested()

    readonly property bool busy: control.joined ? control.resuming : control.joining

    text: control.joined ? (control.busy ? "加载中..." : "继续学习")
                         : (control.busy ? "加入中..." : "加入题表")
    enabled: !control.busy
    leftPadding: 24
    rightPadding: 24
    topPadding: 12
    bottomPadding: 12
    font: AppTheme.labelLarge

    onClicked: {
        if (control.joined)
            control.resumeRequested()
        else
            control.joinRequested()
    }

    // No ids inside: the control defers its content item.
    contentItem: Item {
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight

        Row {
            anchors.centerIn: parent
            spacing: 8

            ButtonSpinner {
                objectName: "actionSpinner"
                anchors.verticalCenter: parent.verticalCenter
                visible: control.busy
                width: 18
                height: 18
                color: AppTheme.hint
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: !control.busy
                font.family: AppTheme.iconFontFamily
                font.pixelSize: 20
                color: AppTheme.foregroundOnPrimary
                text: control.joined ? "\ue037" : "\ue145" // play_arrow, add
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                textFormat: Text.PlainText
                font: control.font
                color: control.enabled ? AppTheme.foregroundOnPrimary : AppTheme.hint
            }
        }
    }

    background: Rectangle {
        implicitHeight: 44
        radius: AppRadius.medium
        color: control.enabled ? AppTheme.primary : Qt.alpha(AppTheme.foreground, 0.12)

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppTheme.onAccent
            opacity: control.down ? 0.16 : control.hovered || control.visualFocus ? 0.08 : 0
        }
    }
}
