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

    // As wide busy as idle, so the header does not shift when a run starts.
    implicitWidth: leftPadding + rightPadding + 18 + 6
                   + Math.ceil(Math.max(idleMetrics.advanceWidth, busyMetrics.advanceWidth))

    TextMetrics {
        id: idleMetrics
        font: root.font
        text: "运行"
    }
    TextMetrics {
        id: busyMetrics
        font: root.font
        text: "运行中..."
    }

    contentItem: RunLabel {
        busy: root.busy
        text: root.text
        font: root.font
    }

    background: Rectangle {
        implicitHeight: 36
        radius: 18
        color: root.enabled ? (root.down ? AppTheme.successGreenPressed : AppTheme.successGreen) : AppTheme.successGreenDisabled
    }

    // The spinner or play icon and the text, centred in the fixed width.
    component RunLabel: Item {
        id: label

        required property bool busy
        required property string text
        required property font font

        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6

            BusyIndicator {
                objectName: "runBusyIndicator"
                anchors.verticalCenter: parent.verticalCenter
                visible: label.busy
                running: label.busy
                width: 16
                height: 16
                padding: 0
                Material.accent: AppTheme.onColor
            }
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: !label.busy
                icon: "\ue037" // play_arrow
                size: 18
                color: AppTheme.onColor
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: label.text
                textFormat: Text.PlainText
                font: label.font
                color: AppTheme.onColor
            }
        }
    }
}
