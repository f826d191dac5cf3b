pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Morvane

// The code field with its send button at the right, which counts the
// cooldown down ("42s") after a code went out.
RowLayout {
    id: codeInput

    required property SmsCodeInputState inputState
    property string text
    property string error

    signal edited(string text)

    spacing: 12

    FormField {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        label: "验证码"
        placeholder: codeInput.inputState.codeHint
        fieldName: "codeField"
        inputMethodHints: Qt.ImhDigitsOnly
        maximumLength: codeInput.inputState.codeLength
        validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
        text: codeInput.text
        error: codeInput.error
        onEdited: text => codeInput.edited(text)
    }

    BusyButton {
        objectName: "sendCodeButton"
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 26
        // Fixed, so "获取验证码" and "42s" keep the row still.
        Layout.preferredWidth: 128
        Layout.preferredHeight: 56
        implicitHeight: 56
        text: codeInput.inputState.buttonText
        busy: codeInput.inputState.sending
        enabled: codeInput.inputState.canSend
        onClicked: codeInput.inputState.sendCode()
    }
}
