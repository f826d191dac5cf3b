pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// One conversation in the list: its kind, title, last message, age and size.
ItemDelegate {
    id: tile
    objectName: "conversationTile"

    required property string conversationId
    required property string title
    required property int scene
    required property string sceneLabel
    required property string lastMessage
    required property bool hasLastMessage
    required property string time
    required property int messageCount
    property string timeText

    signal openRequested()
    signal deleteRequested()

    // general, code review, question help
    readonly property color sceneColor: tile.scene === 1 ? AppTheme.accentPurple
                                        : tile.scene === 0 ? AppTheme.noticeOrange : AppTheme.primaryBlue
    readonly property string sceneIcon: tile.scene === 1 ? "\ue86f" : tile.scene === 0 ? "\ue887" : "\ue0b7"

    onClicked: tile.openRequested()
    padding: 12
    leftPadding: 16
    rightPadding: 8

    background: Rectangle {
        color: Qt.alpha(AppTheme.primary, tile.hovered ? 0.06 : 0)
        Rectangle {
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 76
            height: 1
            color: AppTheme.divider
        }
    }

    contentItem: RowLayout {
        spacing: 12
        Rectangle {
            width: 48
            height: 48
            radius: 12
            color: Qt.alpha(tile.sceneColor, 0.15)
            AppIcon {
                anchors.centerIn: parent
                icon: tile.sceneIcon
                size: 24
                color: tile.sceneColor
            }
        }
        Column {
            Layout.fillWidth: true
            spacing: 4
            Label {
                objectName: "tileTitle"
                width: parent.width
                text: ServiceText.isolated(tile.title)
                clip: true
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: AppTheme.titleSmall
                color: AppTheme.foreground
            }
            Label {
                objectName: "tilePreview"
                visible: tile.hasLastMessage
                width: parent.width
                text: tile.lastMessage
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
                font: AppTheme.bodySmall
                color: AppTheme.foregroundMuted
            }
            RowLayout {
                width: parent.width
                spacing: 8
                Label {
                    text: tile.sceneLabel
                    textFormat: Text.PlainText
                    leftPadding: 6
                    rightPadding: 6
                    topPadding: 1
                    bottomPadding: 1
                    font: AppTheme.labelSmall
                    color: tile.sceneColor
                    background: Rectangle {
                        radius: 4
                        color: Qt.alpha(tile.sceneColor, 0.12)
                    }
                }
                Label {
                    objectName: "tileTime"
                    text: tile.timeText
                    textFormat: Text.PlainText
                    font: AppTheme.bodySmall
                    color: AppTheme.hint
                }
                Item {
                    Layout.fillWidth: true
                }
                Label {
                    objectName: "tileCount"
                    text: tile.messageCount + " 条消息"
                    textFormat: Text.PlainText
                    font: AppTheme.bodySmall
                    color: AppTheme.hint
                }
            }
        }
        ToolButton {
            objectName: "deleteButton"
            Accessible.name: "删除"
            onClicked: tile.deleteRequested()
            contentItem: AppIcon {
                icon: "\ue872" // delete
                outlined: true
                size: 20
                color: AppTheme.idleGrey
            }
        }
    }
}
