pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// One quick question above the input.
AbstractButton {
    id: chip

    opacity: chip.enabled ? 1 : 0.5
    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    contentItem: Row {
        spacing: 6
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            icon: "\ue90f" // tips_and_updates
            size: 16
            color: AppTheme.primary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            font: AppTheme.bodySmall
            color: AppTheme.foreground
        }
    }
    background: Rectangle {
        radius: 16
        color: AppTheme.card
        border.color: AppTheme.outline
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppTheme.primary
            opacity: chip.down ? 0.16 : chip.hovered ? 0.08 : 0
        }
    }
}
