pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// One field of a sign-in form: its label above, the message of the last
// check below, and for a secret an eye button that shows or hides it.
ColumnLayout {
    id: formField

    required property string label
    property string placeholder
    property string error
    property string text
    // A Material icon code point at the left, or none.
    property string leadingIcon
    property bool secret: false
    property bool hidden: true
    property int maximumLength: 32767
    property var validator: null
    property int inputMethodHints: Qt.ImhNone
    property string fieldName
    readonly property alias input: input

    signal edited(string text)
    signal accepted
    signal toggleHidden

    spacing: 0

    Label {
        Layout.bottomMargin: 6
        text: formField.label
        textFormat: Text.PlainText
        font: AppTheme.labelLarge
        color: AppTheme.foregroundMuted
    }

    AppTextField {
        id: input
        objectName: formField.fieldName
        Layout.fillWidth: true
        leftPadding: formField.leadingIcon !== "" ? 48 : 16
        rightPadding: formField.secret ? 48 : 16
        placeholderText: formField.placeholder
        echoMode: formField.secret && formField.hidden ? TextInput.Password : TextInput.Normal
        inputMethodHints: formField.inputMethodHints
                          | (formField.secret ? Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText : 0)
        maximumLength: formField.maximumLength
        validator: formField.validator
        text: formField.text
        onTextEdited: formField.edited(text)
        onAccepted: formField.accepted()

        AppIcon {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            visible: formField.leadingIcon !== ""
            icon: formField.leadingIcon
            size: 22
        }

        ToolButton {
            objectName: formField.fieldName + "Visibility"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            visible: formField.secret
            focusPolicy: Qt.NoFocus
            enabled: formField.enabled
            contentItem: AppIcon {
                icon: formField.hidden ? MaterialIcons.visibilityOff : MaterialIcons.visibility
                size: 22
            }
            onClicked: formField.toggleHidden()
        }
    }

    Label {
        objectName: formField.fieldName + "Error"
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.leftMargin: 16
        visible: text !== ""
        text: formField.error
        textFormat: Text.PlainText
        font: AppTheme.bodySmall
        color: AppTheme.errorRed
        wrapMode: Text.Wrap
    }
}
