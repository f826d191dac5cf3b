pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// One article in the list: its title, the summary when there is one, a chevron.
ItemDelegate {
    id: tile

    required property double newsId
    required property string title
    required property string summary
    required property bool hasSummary

    padding: 16
    contentItem: Row {
        spacing: 12

        Column {
            width: tile.availableWidth - 34
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Label {
                objectName: "newsTitle"
                width: parent.width
                text: ServiceText.isolated(tile.title)
                clip: true
                textFormat: Text.PlainText
                font: AppTheme.titleMedium
                color: AppTheme.foreground
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "newsSummary"
                width: parent.width
                visible: tile.hasSummary
                text: tile.summary
                textFormat: Text.PlainText
                font: AppTheme.bodyMedium
                color: AppTheme.foregroundMuted
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            icon: "\ue5cc" // chevron_right
            size: 22
            color: AppTheme.foregroundMuted
        }
    }
}
