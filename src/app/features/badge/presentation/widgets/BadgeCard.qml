pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// One badge of the wall: blue when owned, grey otherwise; its description
// shows on hover or a long press. It has no tap action.
Rectangle {
    id: card

    required property string name
    required property string iconUrl
    required property bool owned
    required property string tooltip

    readonly property color tint: card.owned ? AppTheme.primaryBlue : AppTheme.idleGrey

    radius: AppRadius.medium
    color: AppTheme.card
    border.color: Qt.alpha(card.tint, 0.3)

    Rectangle {
        id: tile
        objectName: "badgeTile"
        x: 8
        y: 8
        width: card.width - 16
        height: card.height - label.height - 24
        radius: AppRadius.medium
        color: Qt.alpha(card.tint, 0.12)

        AppIcon {
            objectName: "badgeTrophy"
            anchors.centerIn: parent
            visible: picture.status !== Image.Ready
            icon: "\uea23" // emoji_events
            size: 54
            color: card.tint
        }
        RoundedPicture {
            id: picture
            anchors.fill: parent
            radius: tile.radius
            source: card.iconUrl
            visible: picture.status === Image.Ready
        }
    }

    Rectangle {
        id: label
        x: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        width: card.width - 16
        height: nameText.implicitHeight + 8
        radius: height / 2
        color: card.owned ? AppTheme.primaryBlue : AppTheme.tagFill

        Label {
            id: nameText
            objectName: "badgeName"
            anchors.centerIn: parent
            width: parent.width - 12
            horizontalAlignment: Text.AlignHCenter
            text: ServiceText.isolated(card.name)
            clip: true
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: card.owned ? 800 : Font.DemiBold
            color: card.owned ? AppTheme.onColor : AppTheme.foreground
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    HoverHandler {
        id: hover
    }
    TapHandler {
        id: press
        // Kept apart from the tip's binding, which hover still drives after a long press.
        property bool held: false
        onLongPressed: press.held = true
        onPressedChanged: if (!press.pressed) press.held = false
    }
    PlainToolTip {
        id: tip
        objectName: "badgeTooltip"
        text: card.tooltip
        visible: hover.hovered || press.held
        delay: 300
    }
}
