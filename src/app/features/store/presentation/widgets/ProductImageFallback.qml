pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// Stands in for a product picture that is missing or does not load.
Rectangle {
    id: fallback

    property string title
    property real iconSize: 40

    color: AppTheme.picturePlaceholderStart

    Column {
        anchors.centerIn: parent
        width: parent.width - 24
        spacing: 6
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            icon: "\ue1a1" // inventory_2
            size: fallback.iconSize
            color: AppTheme.picturePlaceholderIcon
        }
        Label {
            width: parent.width
            visible: fallback.title !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: AppTheme.bodySmall
            color: AppTheme.foregroundMuted
            text: ServiceText.isolated(fallback.title)
            clip: true
            textFormat: Text.PlainText
        }
    }
}
