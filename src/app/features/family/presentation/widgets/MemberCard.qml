pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// One bound member: avatar (or a role icon), name, binding date and the
// unlink button.
Rectangle {
    id: card

    required property string nickname
    required property string avatarUrl
    required property bool isParent
    // "2024/3/5", or empty when the binding time is unknown.
    required property string boundDate

    signal unbindRequested()

    readonly property color roleColor: card.isParent ? AppTheme.accentPurple : AppTheme.primaryBlue

    implicitHeight: row.implicitHeight + 24
    radius: AppRadius.medium
    color: AppTheme.card
    border.width: 1
    border.color: AppTheme.divider

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 16

        Item {
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56

            VipAvatar {
                objectName: "memberAvatar"
                anchors.centerIn: parent
                visible: card.avatarUrl !== ""
                radius: 28
                avatarUrl: card.avatarUrl
                displayName: card.nickname
            }
            Rectangle {
                objectName: "memberRoleIcon"
                anchors.fill: parent
                visible: card.avatarUrl === ""
                radius: width / 2
                color: Qt.alpha(card.roleColor, 0.15)
                AppIcon {
                    anchors.centerIn: parent
                    icon: card.isParent ? "\ue7fd" : "\ueb41" // person, child_care
                    size: 30
                    color: card.roleColor
                }
            }
        }

        Column {
            Layout.fillWidth: true
            spacing: 4
            Label {
                objectName: "memberName"
                width: parent.width
                text: card.nickname !== "" ? ServiceText.isolated(card.nickname) : "未命名成员"
                clip: true
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: AppTheme.titleMedium
                color: AppTheme.foreground
            }
            Label {
                objectName: "memberBoundAt"
                width: parent.width
                text: card.boundDate !== "" ? "绑定时间：" + card.boundDate : "暂无绑定时间"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: AppTheme.bodySmall
                color: AppTheme.foregroundMuted
            }
        }

        ToolButton {
            id: unbindButton
            objectName: "unbindButton"
            font.family: AppTheme.iconFontFamily
            font.pixelSize: 22
            text: "\ue16f" // link_off
            Accessible.name: "解除绑定"
            ToolTip.visible: unbindButton.hovered
            ToolTip.text: "解除绑定"
            contentItem: Text {
                text: unbindButton.text
                textFormat: Text.PlainText
                font: unbindButton.font
                color: AppTheme.errorRed
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: card.unbindRequested()
        }
    }
}
