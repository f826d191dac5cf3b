pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// "买家留言": starts from the order's message; "保存" hands on the text,
// trimmed.
AppDialog {
    id: dialog

    property string initialText

    signal saved(string text)

    objectName: "orderMessageDialog"
    title: "买家留言"
    width: Math.min(480, (parent ? parent.width : 480) - 32)
    initialFocus: messageField
    // Typing goes straight into the field, after the text already there.
    onAboutToShow: {
        messageField.text = dialog.initialText
        messageField.cursorPosition = messageField.length
    }

    ScrollView {
        width: parent.width
        // Three to six lines high.
        height: Math.min(Math.max(messageField.implicitHeight, 96), 168)
        MultiLineField {
            id: messageField
            objectName: "orderMessageField"
            placeholderText: "请输入买家留言"
            wrapMode: TextEdit.Wrap
        }
    }

    footer: DialogButtons {
        // Clear of the field's underline.
        topPadding: 20
        bottomPadding: 12
        spacing: 8
        Button {
            objectName: "orderMessageCancel"
            text: "取消"
            flat: true
            onClicked: dialog.close()
        }
        Button {
            objectName: "orderMessageSave"
            text: "保存"
            onClicked: {
                dialog.close()
                dialog.saved(messageField.text.trim())
            }
        }
    }
}
