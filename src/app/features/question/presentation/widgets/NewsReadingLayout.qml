pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The reading page of a news question: a banner and the article in a white
// card, at most 920 pixels wide. No editor or answer box here.
Rectangle {
    id: root

    required property question question

    signal copyRequested()

    color: AppTheme.readingBackground

    Flickable {
        id: flick
        objectName: "newsScroll"
        anchors.fill: parent
        contentHeight: column.height + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            y: 24
            width: Math.min(920, flick.width - 32)
            x: (flick.width - width) / 2
            spacing: 20

            Row {
                objectName: "variantBanner"
                spacing: 12

                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "\ueb81" // newspaper
                    size: 32
                    color: AppTheme.warningOrange
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4

                    Text {
                        text: "资讯内容页"
                        font: AppTheme.titleMedium
                        color: AppTheme.readingAccent
                    }
                    Text {
                        text: "突出文章阅读内容，不展示代码工作区"
                        font: AppTheme.bodySmall
                        color: AppTheme.foregroundMuted
                    }
                }
                StyleBadge {
                    anchors.verticalCenter: parent.verticalCenter
                    style: root.question.style
                }
            }

            Item {
                width: parent.width
                height: card.height

                // A soft orange shadow under the card.
                Rectangle {
                    x: 0
                    y: 4
                    width: card.width
                    height: card.height
                    radius: card.radius
                    color: Qt.alpha(AppTheme.warningOrange, 0.2)
                }

                Rectangle {
                    id: card
                    objectName: "newsCard"
                    width: parent.width
                    height: cardColumn.height + 48
                    radius: 16
                    color: AppTheme.card

                    Column {
                        id: cardColumn
                        x: 24
                        y: 24
                        width: parent.width - 48
                        spacing: 16

                        Item {
                            width: parent.width
                            height: copyButton.implicitHeight

                            Row {
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 8

                                StyleBadge {
                                    anchors.verticalCenter: parent.verticalCenter
                                    style: root.question.style
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: "资讯内容页"
                                    font: AppTheme.bodySmall
                                    color: AppTheme.foregroundMuted
                                }
                            }

                            Button {
                                id: copyButton
                                objectName: "copyQuestionButton"
                                anchors.right: parent.right
                                flat: true
                                font: AppTheme.labelLarge
                                text: "复制题目"
                                icon.source: ""
                                leftPadding: 12
                                rightPadding: 12
                                contentItem: Row {
                                    spacing: 6
                                    AppIcon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        icon: "\ue14d" // content_copy
                                        size: 18
                                        color: AppTheme.primaryBlue
                                    }
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: copyButton.text
                                        textFormat: Text.PlainText
                                        font: copyButton.font
                                        color: AppTheme.primaryBlue
                                    }
                                }
                                background: Rectangle {
                                    implicitHeight: 36
                                    radius: 18
                                    color: copyButton.down ? Qt.alpha(AppTheme.primaryBlue, 0.1) : "transparent"
                                    border.color: AppTheme.primaryBlue
                                }
                                onClicked: root.copyRequested()
                            }
                        }

                        Text {
                            objectName: "newsTitle"
                            width: parent.width
                            text: ServiceText.isolated(root.question.title)
                            clip: true
                            textFormat: Text.PlainText
                            font: AppTheme.headlineMedium
                            color: AppTheme.foreground
                            wrapMode: Text.Wrap
                        }

                        Row {
                            spacing: 24

                            Row {
                                spacing: 4
                                AppIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    icon: "\ue0b9" // comment
                                    size: 16
                                }
                                Text {
                                    objectName: "commentCount"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: "评论 " + root.question.commentCount
                                    textFormat: Text.PlainText
                                    font: AppTheme.bodySmall
                                    color: AppTheme.foregroundMuted
                                }
                            }
                            Row {
                                spacing: 4
                                AppIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    icon: root.question.isFavorited ? "\ue87d" : "\ue87e"
                                    size: 16
                                    color: root.question.isFavorited ? AppTheme.errorRed : AppTheme.foregroundMuted
                                }
                                Text {
                                    objectName: "favoriteState"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: root.question.isFavorited ? "已收藏" : "未收藏"
                                    font: AppTheme.bodySmall
                                    color: AppTheme.foregroundMuted
                                }
                            }
                        }

                        QuestionHtmlText {
                            objectName: "newsContent"
                            width: parent.width
                            html: root.question.content
                            lineHeightFactor: 1.8
                            color: AppTheme.foreground
                            font: AppTheme.bodyLarge
                        }
                    }
                }
            }
        }
    }
}
