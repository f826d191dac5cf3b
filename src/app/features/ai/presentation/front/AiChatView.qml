pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// One AI conversation: its messages with the tutor's replies drawn from
// Markdown, two quick questions and the input. The ai feature's front for
// other features' QML: stand-alone at "/ai/:id" (AiChatPage); embedded in the
// question page's dialog with a title, a close button and the question's
// context.
Item {
    id: root
    objectName: "aiChatPage"

    required property string conversationId
    property bool embedded: false
    // A fixed title; empty: the conversation's own.
    property string title: ""
    // { questionId, language, code }, sent with every message; null: none.
    property var promptContext: null
    // The app's router unless a test gives its own.
    property AppRouter router: null

    signal closeRequested()

    readonly property AppRouter activeRouter: root.router ? root.router : RouterProviders.appRouterProvider
    readonly property bool isTopPage: root.StackView.view ? root.StackView.status === StackView.Active : root.visible
    readonly property ChatNotifier chat: pageState.chat
    readonly property bool isSending: root.chat !== null && root.chat.isSending
    readonly property string shownTitle: root.title !== "" ? root.title
                                         : root.chat !== null && root.chat.kind === LoadKind.Loaded
                                           ? ServiceText.isolated(root.chat.title) : "AI 对话"
    readonly property var quickQuestions: {
        const holder = AiProviders.aiQuickQuestionsProvider
        return holder.hasValue && holder.value ? holder.value.slice(0, 2) : []
    }
    readonly property user user: AuthProviders.currentUserProvider.user
    readonly property alias pageState: pageState
    readonly property alias input: input
    readonly property alias messageList: messageList
    readonly property alias quotaDialog: quotaDialog
    readonly property alias svipDialog: svipDialog

    // The input's text goes out trimmed; a blank text stays where it is.
    function submit() {
        const text = input.text
        if (text.trim() === "")
            return
        input.text = ""
        input.focus = false
        pageState.sendMessage(text)
    }

    function sendQuickPrompt(text: string) {
        if (root.isSending)
            return
        input.focus = false
        pageState.sendQuickPrompt(text)
    }

    // The end of the list, its bottom margin included (positionViewAtEnd
    // leaves the margin out).
    function showEnd() {
        messageList.positionViewAtEnd()
        messageList.contentY = Math.max(messageList.originY - messageList.topMargin,
                                        messageList.originY + messageList.contentHeight
                                        + messageList.bottomMargin - messageList.height)
    }

    function scrollToBottom() {
        if (!messageList.visible || messageList.count === 0)
            return
        const from = messageList.contentY
        root.showEnd()
        const to = messageList.contentY
        messageList.contentY = from
        scrollAnimation.to = to
        scrollAnimation.restart()
    }

    Component.onDestruction: pageState.close()

    // Scrolls after the list has laid out its new rows.
    Timer {
        id: scrollTimer
        property bool animated: false
        function later(animate: bool) {
            scrollTimer.animated = animate
            scrollTimer.restart()
        }
        interval: 0
        onTriggered: {
            if (scrollTimer.animated) {
                root.scrollToBottom()
            } else {
                root.showEnd()
                endTimer.begin()
            }
        }
    }

    // The rows made on the way to the end change the list's length: on
    // opening, the view goes to the end again until it stays there a few
    // frames, or the learner moves it.
    Timer {
        id: endTimer
        property int passes: 0
        property int still: 0
        function begin() {
            endTimer.passes = 0
            endTimer.still = 0
            endTimer.restart()
        }
        interval: 16
        repeat: true
        onTriggered: {
            const before = messageList.contentY
            root.showEnd()
            endTimer.still = messageList.contentY === before ? endTimer.still + 1 : 0
            if (endTimer.still >= 3 || ++endTimer.passes >= 40 || !messageList.visible)
                endTimer.stop()
        }
    }

    AiChatPageState {
        id: pageState
        conversationId: root.conversationId
        promptContext: root.promptContext
        active: root.isTopPage && root.visible
        onQuotaDialogRequested: message => {
            quotaDialog.body = (message !== "" ? message : "今日 AI 使用次数已达上限。")
                    + "\n\n升级 VIP/SVIP 可获得更高每日使用额度与更完整的 AI 权限。"
            quotaDialog.open()
        }
        onSvipDialogRequested: svipDialog.open()
        onScrollToBottomRequested: scrollTimer.later(true)
        onInputRestoreRequested: text => {
            if (input.text === "")
                input.text = text
        }
    }

    // Code in replies takes the theme's ground.
    Binding {
        target: root.chat ? root.chat.model : null
        property: "dark"
        value: AppTheme.isDark
        when: root.chat !== null
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.pageBackground
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        AppTopBar {
            visible: !root.embedded
            Layout.fillWidth: true
            leading: ToolButton {
                objectName: "backButton"
                font.family: AppTheme.iconFontFamily
                font.pixelSize: 22
                text: "\ue5c4" // arrow_back
                Accessible.name: "返回"
                onClicked: root.activeRouter.pop()
            }
            titleItem: Label {
                objectName: "pageTitle"
                text: root.shownTitle
                clip: true
                textFormat: Text.PlainText
                font: AppTheme.titleLarge
                color: AppTheme.topBarForeground
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
        }

        RowLayout {
            visible: root.embedded
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 4
            Layout.preferredHeight: 52
            Label {
                objectName: "embeddedTitle"
                Layout.fillWidth: true
                text: root.shownTitle
                clip: true
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.titleMedium.pixelSize
                font.bold: true
                color: AppTheme.foreground
            }
            ToolButton {
                objectName: "closeButton"
                ToolTip.visible: hovered
                ToolTip.text: "关闭"
                Accessible.name: "关闭"
                onClicked: root.closeRequested()
                contentItem: AppIcon {
                    icon: "\ue5cd" // close
                    size: 22
                    color: AppTheme.foregroundMuted
                }
            }
        }
        AppDivider {
            visible: root.embedded
            Layout.fillWidth: true
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            LoadingIndicator {
                objectName: "chatLoading"
                anchors.centerIn: parent
                visible: root.chat !== null && root.chat.kind === LoadKind.Loading
            }

            Column {
                objectName: "chatError"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 360)
                visible: root.chat !== null && root.chat.kind === LoadKind.Error
                spacing: 12
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    icon: "\ue000" // error
                    size: 48
                    color: AppTheme.errorRed
                }
                Label {
                    objectName: "chatErrorText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.chat ? root.chat.message : ""
                    textFormat: Text.PlainText
                    font: AppTheme.bodyMedium
                    color: AppTheme.foreground
                }
                AppButton {
                    objectName: "retryButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "重试"
                    onClicked: pageState.retry()
                }
            }

            Column {
                objectName: "chatEmpty"
                anchors.centerIn: parent
                visible: root.chat !== null && (root.chat.kind === LoadKind.Initial
                                                || (root.chat.kind === LoadKind.Loaded && root.chat.count === 0))
                spacing: 12
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 80
                    height: 80
                    radius: 40
                    color: AppTheme.aiAvatarBackground
                    AppIcon {
                        anchors.centerIn: parent
                        icon: "\uf06c" // smart_toy
                        size: 44
                        color: AppTheme.primaryBlue
                    }
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "你好！我是 AI 助手"
                    font: AppTheme.headlineMedium
                    color: AppTheme.foreground
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "有什么可以帮助你的吗？"
                    font: AppTheme.bodyMedium
                    color: AppTheme.foregroundMuted
                }
            }

            // Bubbles are made only near the visible part of the list.
            ListView {
                id: messageList
                objectName: "messageList"
                anchors.fill: parent
                visible: root.chat !== null && root.chat.kind === LoadKind.Loaded && root.chat.count > 0
                clip: true
                topMargin: 8
                bottomMargin: 8
                model: root.chat ? root.chat.model : null
                // No current message: the view's own highlight would follow
                // the first bubble's size for seconds, drawing every frame.
                currentIndex: -1
                highlightFollowsCurrentItem: false
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                // A sent message shows at once at the end.
                onCountChanged: {
                    if (root.isSending)
                        scrollTimer.later(true)
                }
                // A conversation opens at its latest message.
                onVisibleChanged: {
                    if (visible)
                        scrollTimer.later(false)
                }
                onMovementStarted: endTimer.stop()

                delegate: MessageBubble {
                    width: messageList.width
                    maxBubbleWidth: root.embedded ? 720 : 760
                    isTtsLoading: pageState.ttsLoadingMessageId !== "" && pageState.ttsLoadingMessageId === messageId
                    isPlaying: pageState.playingMessageId !== "" && pageState.playingMessageId === messageId
                    userAvatarUrl: root.user.avatarUrl
                    userNickname: root.user.nickname.trim() !== "" ? root.user.nickname.trim() : "我"
                    userVipLevel: root.user.valid ? root.user.vipLevel : "free"
                    onTtsToggled: pageState.toggleTts(messageId)
                    onCopyRequested: pageState.copyMessage(content)
                    onLinkActivated: link => pageState.openLink(link)
                }

                NumberAnimation {
                    id: scrollAnimation
                    target: messageList
                    property: "contentY"
                    duration: 300
                    easing.type: Easing.OutCubic
                }
            }
        }

        Flickable {
            objectName: "quickQuestions"
            visible: root.quickQuestions.length > 0
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            contentWidth: chips.width + 32
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            Row {
                id: chips
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Repeater {
                    model: root.quickQuestions
                    QuickPromptChip {
                        required property string modelData
                        objectName: "quickPromptChip"
                        text: modelData
                        enabled: !root.isSending
                        onClicked: root.sendQuickPrompt(modelData)
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 8

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 120
                radius: 16
                color: AppTheme.fieldFill
                border.color: input.activeFocus ? AppTheme.fieldFocusedOutline : AppTheme.fieldOutline
                ScrollView {
                    anchors.fill: parent
                    anchors.margins: 2
                    MultiLineField {
                        id: input
                        objectName: "chatInput"
                        enabled: !root.isSending
                        placeholderText: "输入消息..."
                        wrapMode: TextEdit.Wrap
                        font: AppTheme.bodyMedium
                        color: AppTheme.foreground
                        placeholderTextColor: AppTheme.hint
                        // Without a background the text would touch the box's rounded edge.
                        background: null
                        leftPadding: 12
                        rightPadding: 12
                        topPadding: 10
                        bottomPadding: 10
                        Keys.onPressed: event => {
                            if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                                    && !(event.modifiers & Qt.ShiftModifier)) {
                                event.accepted = true
                                root.submit()
                            }
                        }
                    }
                }
            }

            Button {
                id: sendButton
                objectName: "sendButton"
                Layout.preferredHeight: 44
                enabled: !root.isSending
                text: root.isSending ? "发送中" : "发送"
                onClicked: root.submit()
                contentItem: Text {
                    text: sendButton.text
                    textFormat: Text.PlainText
                    font: AppTheme.labelLarge
                    color: AppTheme.foregroundOnPrimary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    implicitWidth: 80
                    radius: 22
                    color: sendButton.enabled ? AppTheme.primary : AppTheme.primaryDisabled
                }
            }
        }
    }

    AiUpgradeDialog {
        id: quotaDialog
        objectName: "quotaDialog"
        heading: "AI 次数已达上限"
        icon: "\ue65f" // auto_awesome
        dismissText: "我知道了"
        upgradeText: "去升级"
        onUpgradeRequested: root.activeRouter.push("/membership/price")
    }

    AiUpgradeDialog {
        id: svipDialog
        objectName: "svipDialog"
        heading: "SVIP 专属功能"
        icon: "\ue8d0" // workspace_premium
        iconColor: AppTheme.starAmber
        body: "语音朗读是 SVIP 会员专属权益。\n升级后即可畅享语音播放、优先响应等高级功能。"
        dismissText: "稍后再说"
        upgradeText: "立即升级"
        onUpgradeRequested: root.activeRouter.push("/membership/price")
    }
}
