pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// One favourite: thumbnail (or a placeholder), title, summary and the day it
// was favourited.
Item {
    id: tile

    required property double questionId
    required property string title
    required property string summary
    required property string thumbnail
    required property string dateText

    signal clicked()

    implicitHeight: content.implicitHeight + 32

    Rectangle {
        anchors.fill: parent
        color: AppTheme.foreground
        opacity: area.pressed ? 0.08 : area.containsMouse ? 0.04 : 0
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: tile.clicked()
    }

    Row {
        id: content
        x: 16
        y: 16
        width: tile.width - 32
        spacing: 12

        Rectangle {
            id: thumb
            width: 76
            height: 76
            radius: AppRadius.medium
            color: picture.status === Image.Ready ? "transparent" : AppTheme.picturePlaceholderStart
            AppIcon {
                anchors.centerIn: parent
                visible: picture.status !== Image.Ready
                icon: "\ue873" // article
                size: 32
                color: AppTheme.picturePlaceholderIcon
            }
            RoundedPicture {
                id: picture
                objectName: "thumbnail"
                anchors.fill: parent
                visible: picture.status === Image.Ready
                source: tile.thumbnail
                radius: thumb.radius
            }
        }
        Column {
            width: content.width - thumb.width - chevron.width - 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Label {
                objectName: "favoriteTitle"
                width: parent.width
                text: tile.title
                clip: true
                textFormat: Text.PlainText
                font.family: AppTheme.titleMedium.family
                font.pixelSize: AppTheme.titleMedium.pixelSize
                font.bold: true
                color: AppTheme.foreground
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Label {
                objectName: "favoriteSummary"
                width: parent.width
                visible: tile.summary !== ""
                text: tile.summary
                textFormat: Text.PlainText
                font: AppTheme.bodyMedium
                color: AppTheme.foregroundMuted
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Label {
                objectName: "favoriteDate"
                text: tile.dateText
                textFormat: Text.PlainText
                font: AppTheme.bodySmall
                color: AppTheme.foregroundMuted
            }
        }
        AppIcon {
            id: chevron
            anchors.verticalCenter: parent.verticalCenter
            icon: "\ue5cc" // chevron_right
            size: 22
            color: AppTheme.foregroundMuted
        }
    }
}
