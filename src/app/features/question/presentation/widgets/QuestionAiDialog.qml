pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The AI tutor's chat over the question page: a 960 × 720 dialog inset by
// 32 px on wider windows, a sheet of 0.96 of the height on phones. The chat
// is made when it opens and goes when it closes, which stops its sound; it
// opens with the keyboard in its message field.
Popup {
    id: dialog
    objectName: "aiAssistantDialog"

    property bool mobile: false
    property string conversationId
    property var promptContext: null
    property AppRouter router: null

    // Shows the chat of that conversation with the context read now.
    function show(conversationId: string, context: var) {
        dialog.conversationId = conversationId
        dialog.promptContext = context
        dialog.open()
    }

    parent: Overlay.overlay
    modal: true
    Overlay.modal: Scrim {}
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    focus: true
    padding: 0
    readonly property real availableW: parent ? parent.width : 960
    readonly property real availableH: parent ? parent.height : 720
    width: dialog.mobile ? dialog.availableW : Math.min(960, dialog.availableW - 64)
    height: dialog.mobile ? dialog.availableH * 0.96 : Math.min(720, dialog.availableH - 64)
    x: (dialog.availableW - dialog.width) / 2
    y: dialog.mobile ? dialog.availableH - dialog.height : (dialog.availableH - dialog.height) / 2

    background: Rectangle {
        radius: 16
        color: AppTheme.pageBackground
    }

    contentItem: Item {
        clip: true
        Repeater {
            model: dialog.visible && dialog.conversationId !== "" ? 1 : 0
            AiChatView {
                objectName: "embeddedChat"
                width: dialog.width
                height: dialog.height
                conversationId: dialog.conversationId
                embedded: true
                title: "AI 助手"
                promptContext: dialog.promptContext
                router: dialog.router
                onCloseRequested: dialog.close()
            }
            // The chat is made as the dialog shows: what is typed at once
            // goes into its message field.
            onItemAdded: (index, item) => (item as AiChatView).input.forceActiveFocus(Qt.TabFocusReason)
        }
    }
}
