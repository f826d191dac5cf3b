pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// One message: the learner's on the right with their avatar, the tutor's on
// the left with its own, the reply's parts drawn as written, and its copy
// and read-aloud actions. A long reply comes as several rows, the pieces of
// one bubble: the first has the avatar, the last the actions, and they meet
// without a gap at full width.
Item {
    id: bubble

    required property string messageId
    required property bool isUser
    required property bool isTemp
    required property string content
    required property string preview
    required property var segments
    required property bool firstPart
    required property bool lastPart
    required property bool cut
    required property int index

    property bool isTtsLoading: false
    property bool isPlaying: false
    property string userAvatarUrl
    property string userNickname
    property string userVipLevel: "free"
    // The widest a bubble may grow.
    property real maxBubbleWidth: 640

    signal ttsToggled()
    signal copyRequested()
    signal linkActivated(string link)

    readonly property color fill: bubble.isUser ? AppTheme.primaryBlue : AppTheme.aiAssistantBubble
    readonly property color textColor: bubble.isUser ? AppTheme.onColor : AppTheme.aiAssistantText

    readonly property bool whole: bubble.firstPart && bubble.lastPart

    implicitHeight: row.implicitHeight + (bubble.firstPart ? 8 : 0) + (bubble.lastPart ? 8 : 0)

    Row {
        id: row
        x: bubble.isUser ? bubble.width - width - 12 : 12
        y: bubble.firstPart ? 8 : 0
        spacing: 8
        layoutDirection: bubble.isUser ? Qt.RightToLeft : Qt.LeftToRight

        Item {
            width: 36
            height: bubble.firstPart ? 36 : 0
            VipAvatar {
                visible: bubble.isUser && bubble.firstPart
                anchors.centerIn: parent
                level: bubble.userVipLevel
                avatarUrl: bubble.userAvatarUrl
                displayName: bubble.userNickname
                radius: 16
                showBadge: true
            }
            Rectangle {
                visible: !bubble.isUser && bubble.firstPart
                anchors.fill: parent
                radius: 18
                color: AppTheme.aiAvatarBackground
                AppIcon {
                    anchors.centerIn: parent
                    icon: "\uf06c" // smart_toy
                    size: 20
                    color: AppTheme.primaryBlue
                }
            }
        }

        Column {
            spacing: 4

            Item {
                id: body
                objectName: "bubbleBody"
                readonly property real innerMax: Math.max(80, Math.min(bubble.maxBubbleWidth, bubble.width - 88)) - 24
                width: content.width + 24
                height: content.y + content.height + (bubble.lastPart ? 10 : 8)

                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: bubble.fill
                }
                // The corner next to the avatar is less rounded.
                Rectangle {
                    width: 16
                    height: 16
                    radius: 4
                    color: bubble.fill
                    anchors.bottom: parent.bottom
                    anchors.left: bubble.isUser ? undefined : parent.left
                    anchors.right: bubble.isUser ? parent.right : undefined
                }
                // Where pieces of one bubble meet, its sides run straight on.
                Rectangle {
                    visible: !bubble.firstPart
                    width: parent.width
                    height: 16
                    color: bubble.fill
                }
                Rectangle {
                    visible: !bubble.lastPart
                    width: parent.width
                    height: 16
                    anchors.bottom: parent.bottom
                    color: bubble.fill
                }

                Item {
                    id: content
                    x: 12
                    y: bubble.firstPart ? 10 : 0
                    width: bubble.isTemp ? sending.width : bubble.isUser ? userText.width : reply.width
                    height: bubble.isTemp ? sending.height : bubble.isUser ? userText.height : reply.height

                    Row {
                        id: sending
                        objectName: "sendingPreview"
                        visible: bubble.isTemp
                        spacing: 8
                        // White on the blue bubble, where the style's own would be blue.
                        ButtonSpinner {
                            objectName: "sendingSpinner"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16
                            height: 16
                            running: bubble.isTemp
                            color: AppTheme.onColor
                        }
                        Text {
                            objectName: "sendingText"
                            anchors.verticalCenter: parent.verticalCenter
                            text: bubble.preview
                            textFormat: Text.PlainText
                            font: AppTheme.bodyMedium
                            color: AppTheme.onColor
                        }
                    }

                    TextEdit {
                        id: userText
                        objectName: "userText"
                        visible: bubble.isUser && !bubble.isTemp
                        width: Math.min(implicitWidth, body.innerMax)
                        readOnly: true
                        selectByMouse: true
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        text: bubble.isUser ? bubble.content : ""
                        font: AppTheme.bodyMedium
                        color: bubble.textColor
                        selectionColor: AppTheme.primaryPressed
                    }

                    Column {
                        id: reply
                        objectName: "replyParts"
                        visible: !bubble.isUser
                        spacing: 8
                        width: {
                            if (!bubble.whole)
                                return body.innerMax
                            let widest = 0
                            for (let i = 0; i < parts.count; ++i) {
                                const part = parts.itemAt(i)
                                if (part)
                                    widest = Math.max(widest, part.naturalWidth)
                            }
                            return Math.min(Math.max(widest, 40), body.innerMax)
                        }

                        Repeater {
                            id: parts
                            model: bubble.isUser ? [] : bubble.segments

                            Item {
                                id: part
                                required property var modelData
                                readonly property int kind: part.modelData.kind
                                readonly property real naturalWidth: part.kind === 1 ? codeText.implicitWidth + 24
                                                                     : part.kind === 2 ? prose.implicitWidth + 15
                                                                     : prose.implicitWidth
                                width: reply.width
                                height: part.kind === 1 ? codeText.height + 16 : prose.height

                                // Prose and quotes: rich text made once per reply.
                                Rectangle {
                                    visible: part.kind === 2
                                    width: 3
                                    height: parent.height
                                    color: AppTheme.primaryBlue
                                }
                                TextEdit {
                                    id: prose
                                    objectName: "replyText"
                                    visible: part.kind !== 1
                                    x: part.kind === 2 ? 15 : 0
                                    width: part.width - x
                                    readOnly: true
                                    selectByMouse: true
                                    textFormat: TextEdit.RichText
                                    wrapMode: TextEdit.Wrap
                                    text: part.kind !== 1 ? part.modelData.html : ""
                                    color: part.kind === 2 ? AppTheme.foregroundMuted : bubble.textColor
                                    selectionColor: AppTheme.primaryDisabled
                                    onLinkActivated: link => bubble.linkActivated(link)
                                }

                                // Code exactly as written, in a monospace face.
                                Rectangle {
                                    visible: part.kind === 1
                                    anchors.fill: parent
                                    radius: 8
                                    color: AppTheme.aiCodeBackground
                                    clip: true
                                    TextEdit {
                                        id: codeText
                                        objectName: "codeText"
                                        x: 12
                                        y: 8
                                        width: part.width - 24
                                        readOnly: true
                                        selectByMouse: true
                                        textFormat: TextEdit.PlainText
                                        wrapMode: TextEdit.WrapAnywhere
                                        text: part.kind === 1 ? part.modelData.code : ""
                                        font.family: AppTheme.monoFontFamily
                                        font.pixelSize: 13
                                        color: bubble.textColor
                                        selectionColor: AppTheme.primaryDisabled
                                    }
                                }
                            }
                        }

                        Text {
                            objectName: "replyCut"
                            visible: bubble.cut
                            width: reply.width
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            text: "内容过长，仅显示前一部分"
                            font: AppTheme.bodySmall
                            color: AppTheme.foregroundMuted
                        }
                    }
                }
            }

            Row {
                visible: !bubble.isUser && bubble.lastPart
                spacing: 4
                ActionButton {
                    objectName: "ttsButton"
                    enabled: !bubble.isTtsLoading
                    iconText: bubble.isTtsLoading ? "\ue88b" : bubble.isPlaying ? "\ue047" : "\ue050" // hourglass, stop, volume_up
                    text: bubble.isTtsLoading ? "生成中" : bubble.isPlaying ? "停止" : "朗读"
                    onClicked: bubble.ttsToggled()
                }
                ActionButton {
                    objectName: "copyButton"
                    iconText: "\ue14d" // content_copy
                    text: "复制"
                    onClicked: bubble.copyRequested()
                }
            }
        }
    }
}
