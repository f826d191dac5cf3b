pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The red error view of the family pages: an icon, the message and one button.
Column {
    id: view

    property string message
    property string buttonText: "重试"

    signal buttonClicked()

    spacing: 12

    AppIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        icon: "\ue001" // error_outline
        size: 56
        color: AppTheme.errorRed
    }
    Label {
        objectName: "errorMessage"
        width: view.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: view.message
        color: AppTheme.foreground
        font: AppTheme.bodyMedium
    }
    AppButton {
        objectName: "errorButton"
        anchors.horizontalCenter: parent.horizontalCenter
        text: view.buttonText
        onClicked: view.buttonClicked()
    }
}
