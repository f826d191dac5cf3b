pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// Asks for a set's invite code. Each opening starts with an empty field;
// "确定" gives the trimmed code and keeps the dialog open while it is blank;
// "取消" and every other way of closing give no code.
Dialog {
    id: dialog
    objectName: "inviteCodeDialog"

    signal codeEntered(string code)

    title: "输入邀请码"
    modal: true
    Overlay.modal: Scrim {}
    width: Math.min(360, (parent ? parent.width : 360) - 32)
    anchors.centerIn: parent
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    function confirm() {
        const code = codeField.text.trim()
        if (code.length === 0)
            return
        dialog.close()
        dialog.codeEntered(code)
    }

    onAboutToShow: codeField.text = ""
    onOpened: codeField.forceActiveFocus()

    TextField {
        id: codeField
        width: dialog.availableWidth
        objectName: "inviteCodeField"
        placeholderText: "请输入邀请码"
        inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhPreferUppercase | Qt.ImhNoPredictiveText
        selectByMouse: true
        font: AppTheme.bodyLarge
        onAccepted: dialog.confirm()
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        rightPadding: 12
        bottomPadding: 8
        spacing: 4

        Button {
            objectName: "inviteCodeConfirmButton"
            text: "确定"
            flat: true
            font: AppTheme.labelLarge
            onClicked: dialog.confirm()
        }
        Button {
            objectName: "inviteCodeCancelButton"
            text: "取消"
            flat: true
            font: AppTheme.labelLarge
            onClicked: dialog.close()
        }
    }
}
