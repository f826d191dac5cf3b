pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The learner's first five badges in a strip; taps do nothing.
Rectangle {
    id: widget

    // Rows with badgeId, name and iconUrl.
    required property BadgeListModel badges

    visible: widget.badges.count > 0
    implicitHeight: widget.badges.count > 0 ? column.implicitHeight + 32 : 0
    radius: AppRadius.large
    color: AppTheme.card

    Column {
        id: column
        x: 16
        y: 16
        width: widget.width - 32
        spacing: 16

        Label {
            text: "最近徽章"
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.titleMedium.pixelSize
            font.bold: true
            color: AppTheme.foreground
        }

        ListView {
            objectName: "recentBadgeStrip"
            width: column.width
            height: 72
            orientation: ListView.Horizontal
            spacing: 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: widget.badges
            delegate: Column {
                id: badge
                required property string name
                required property string iconUrl
                objectName: "recentBadge"
                width: 56
                spacing: 4

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 48
                    height: 48
                    radius: 12
                    color: AppTheme.picturePlaceholderStart

                    AppIcon {
                        anchors.centerIn: parent
                        visible: icon.status !== Image.Ready
                        icon: "\uea23" // emoji_events
                        size: 28
                        color: AppTheme.primaryBlue
                    }
                    Image {
                        id: icon
                        anchors.fill: parent
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        sourceSize.width: 48
                        sourceSize.height: 48
                        source: badge.iconUrl
                        visible: icon.status === Image.Ready
                    }
                }
                Label {
                    objectName: "recentBadgeName"
                    width: 56
                    horizontalAlignment: Text.AlignHCenter
                    text: ServiceText.isolated(badge.name)
                    clip: true
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: AppTheme.foreground
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }
}
