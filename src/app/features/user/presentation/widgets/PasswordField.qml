pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// One labelled password field with its start icon, an eye that shows or
// hides the text, and the message of the last check under it.
ColumnLayout {
    id: field

    property string label
    property string hint
    property string icon
    property string error
    property bool hidden: true
    property alias text: input.text
    readonly property alias input: input

    signal toggleRequested()
    // Enter in the field.
    signal accepted()

    spacing: 6

    Label {
        text: field.label
        textFormat: Text.PlainText
        font: AppTheme.labelLarge
        color: AppTheme.foregroundMuted
    }

    AppTextField {
        id: input
        objectName: "input"
        Layout.fillWidth: true
        leftPadding: 48
        rightPadding: 48
        placeholderText: field.hint
        echoMode: field.hidden ? TextInput.Password : TextInput.Normal
        inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        onAccepted: field.accepted()

        AppIcon {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            icon: field.icon
            size: 22
        }

        ToolButton {
            objectName: "visibilityButton"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            focusPolicy: Qt.NoFocus
            Accessible.name: field.hidden ? "显示密码" : "隐藏密码"
            contentItem: AppIcon {
                icon: field.hidden ? UserIcons.visibilityOff : UserIcons.visibility
                size: 22
            }
            onClicked: field.toggleRequested()
        }
    }

    Label {
        objectName: "error"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        visible: text !== ""
        text: field.error
        textFormat: Text.PlainText
        font: AppTheme.bodySmall
        color: AppTheme.errorRed
        wrapMode: Text.Wrap
    }
}
