pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// "买家留言": starts from the order's message; "保存" hands on the text,
// trimmed.
Dialog {
    id: dialog

    property string initialText

    signal saved(string text)

    objectName: "orderMessageDialog"
    title: "买家留言"
    modal: true
    Overlay.modal: Scrim {}
    anchors.centerIn: Overlay.overlay
    width: Math.min(480, (Overlay.overlay ? Overlay.overlay.width : 480) - 32)
    onAboutToShow: messageField.text = dialog.initialText
    // Typing goes straight into the field, after the text already there.
    onOpened: {
        messageField.cursorPosition = messageField.length
        messageField.forceActiveFocus()
    }

    ScrollView {
        width: parent.width
        // Three to six lines high.
        height: Math.min(Math.max(messageField.implicitHeight, 96), 168)
        TextArea {
            id: messageField
            objectName: "orderMessageField"
            placeholderText: "请输入买家留言"
            wrapMode: TextEdit.Wrap
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: 12
        // Clear of the field's underline.
        topPadding: 20
        spacing: 8
        Button {
            objectName: "orderMessageSave"
            text: "保存"
            onClicked: {
                dialog.close()
                dialog.saved(messageField.text.trim())
            }
        }
        Button {
            objectName: "orderMessageCancel"
            text: "取消"
            flat: true
            onClicked: dialog.close()
        }
    }
}
