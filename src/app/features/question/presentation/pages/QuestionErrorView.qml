pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// A question that failed to load: the red icon, the message and "重试".
Item {
    id: root

    required property string message

    signal retryRequested()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 420)
        spacing: 16

        AppIcon {
            Layout.alignment: Qt.AlignHCenter
            icon: "\ue000" // error
            size: 64
            color: AppTheme.errorRed
        }
        Label {
            objectName: "errorMessage"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.message
            textFormat: Text.PlainText
            font: AppTheme.bodyLarge
        }
        Button {
            objectName: "retryButton"
            Layout.alignment: Qt.AlignHCenter
            text: "重试"
            font: AppTheme.labelLarge
            onClicked: root.retryRequested()
            contentItem: Row {
                spacing: 6
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "\ue5d5" // refresh
                    size: 18
                    color: AppTheme.primaryBlue
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "重试"
                    font: AppTheme.labelLarge
                    color: AppTheme.primaryBlue
                }
            }
        }
    }
}
