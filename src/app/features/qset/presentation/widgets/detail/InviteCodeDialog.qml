pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// Asks for a set's invite code. Each opening starts with an empty field;
// "确定" gives the trimmed code and keeps the dialog open while it is blank;
// "取消" and every other way of closing give no code.
AppDialog {
    id: dialog
    objectName: "inviteCodeDialog"

    signal codeEntered(string code)

    title: "输入邀请码"
    width: Math.min(360, (parent ? parent.width : 360) - 32)
    padding: 20
    initialFocus: codeField

    function confirm() {
        const code = codeField.text.trim()
        if (code.length === 0)
            return
        dialog.close()
        dialog.codeEntered(code)
    }

    onAboutToShow: codeField.text = ""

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

    footer: DialogButtons {
        Button {
            objectName: "inviteCodeCancelButton"
            text: "取消"
            flat: true
            font: AppTheme.labelLarge
            onClicked: dialog.close()
        }
        Button {
            objectName: "inviteCodeConfirmButton"
            text: "确定"
            flat: true
            font: AppTheme.labelLarge
            onClicked: dialog.confirm()
        }
    }
}
