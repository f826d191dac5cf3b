pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// A related product under a product: picture, title and price.
AbstractButton {
    id: card

    required property string title
    required property string imageUrl
    required property string priceText

    hoverEnabled: true

    background: Rectangle {
        radius: AppRadius.medium
        color: AppTheme.card
        border.color: card.hovered ? AppTheme.primary : AppTheme.outline
    }

    Item {
        id: pictureArea
        x: 1
        y: 1
        width: card.width - 2
        height: card.height - info.height - 2
        clip: true

        RoundedPicture {
            id: picture
            anchors.fill: parent
            visible: picture.status === Image.Ready
            radius: AppRadius.medium - 1
            topCornersOnly: true
            source: card.imageUrl
        }
        Rectangle {
            anchors.fill: parent
            visible: picture.status !== Image.Ready
            color: AppTheme.picturePlaceholderStart
            AppIcon {
                anchors.centerIn: parent
                icon: "\ue1a1" // inventory_2
                size: 40
                color: AppTheme.picturePlaceholderIcon
            }
        }
    }

    Column {
        id: info
        y: pictureArea.height + 1
        width: card.width
        padding: 12
        spacing: 4
        Label {
            width: parent.width - 24
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: AppTheme.titleSmall
            color: AppTheme.foreground
            text: ServiceText.isolated(card.title)
            clip: true
            textFormat: Text.PlainText
        }
        Label {
            font: AppTheme.titleMedium
            color: AppTheme.storePrice
            text: card.priceText
            textFormat: Text.PlainText
        }
    }
}
