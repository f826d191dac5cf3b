pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// One product of the catalogue: its picture over the title, the price (the
// original struck through beside a discount) and the view and comment
// counts. The whole card opens the product.
AbstractButton {
    id: card

    required property string title
    required property string imageUrl
    required property string priceText
    required property string originalPriceText
    required property string statsText

    readonly property bool pictureShown: picture.status === Image.Ready

    hoverEnabled: true

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 3
            radius: AppRadius.large
            color: AppTheme.storeShadow
            opacity: card.hovered ? 1 : 0.6
        }
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: 1
            radius: AppRadius.large
            color: AppTheme.card
            border.color: AppTheme.outline
        }
    }

    // Children of the card itself, not a content item, so that they can
    // be named.
    Item {
        anchors.fill: parent

        Item {
            id: pictureArea
            width: parent.width
            height: parent.height - details.height
            clip: true

            // Inside the card's border, its top corners following the card's.
            RoundedPicture {
                id: picture
                objectName: "productPicture"
                anchors.fill: parent
                anchors.margins: 1
                visible: card.pictureShown
                radius: AppRadius.large - 1
                topCornersOnly: true
                source: card.imageUrl
            }
            // Taller than the area, which clips it: only its top corners round.
            ProductImageFallback {
                objectName: "productImageFallback"
                x: 1
                y: 1
                width: parent.width - 2
                height: parent.height - 2 + radius
                radius: AppRadius.large - 1
                visible: !card.pictureShown
                title: card.title
            }
        }

        Column {
            id: details
            y: pictureArea.height
            width: parent.width
            padding: 12
            spacing: 4

            Label {
                objectName: "productTitle"
                width: parent.width - 24
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.titleSmall.pixelSize
                font.bold: true
                color: AppTheme.foreground
                text: ServiceText.isolated(card.title)
                clip: true
                textFormat: Text.PlainText
            }
            Row {
                spacing: 8
                Label {
                    id: price
                    objectName: "productPrice"
                    font: AppTheme.headlineSmall
                    color: AppTheme.storePrice
                    text: card.priceText
                    textFormat: Text.PlainText
                }
                Label {
                    objectName: "productOriginalPrice"
                    anchors.baseline: price.baseline
                    visible: card.originalPriceText !== ""
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 13
                    font.strikeout: true
                    color: AppTheme.foregroundMuted
                    text: card.originalPriceText
                    textFormat: Text.PlainText
                }
            }
            Label {
                objectName: "productStats"
                font: AppTheme.bodySmall
                color: AppTheme.foregroundMuted
                text: card.statsText
                textFormat: Text.PlainText
            }
        }
    }
}
