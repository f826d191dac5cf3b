pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// A small grey icon and label under a reply; faded and inert when disabled.
AbstractButton {
    id: button

    property string iconText

    opacity: button.enabled ? 1 : 0.45
    padding: 4
    contentItem: Row {
        spacing: 4
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            icon: button.iconText
            size: 14
            color: AppTheme.foregroundMuted
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            font: AppTheme.bodySmall
            color: AppTheme.foregroundMuted
        }
    }
    background: Rectangle {
        radius: 6
        color: AppTheme.foreground
        opacity: button.hovered ? 0.06 : 0
    }
}
