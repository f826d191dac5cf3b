pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// The set's picture in a square card, fitted whole; a broken-image icon when
// it fails to load and a book icon when the set has none.
Rectangle {
    id: card
    objectName: "thumbnailCard"

    required property string thumbnail
    property real size: 120

    readonly property bool hasThumbnail: card.thumbnail.length > 0
    readonly property bool failed: image.status === Image.Error

    width: card.size
    height: card.size
    radius: AppRadius.medium
    color: AppTheme.picturePlaceholderStart
    clip: true

    Image {
        id: image
        objectName: "thumbnailImage"
        anchors.fill: parent
        visible: card.hasThumbnail && !card.failed
        source: card.hasThumbnail ? card.thumbnail : ""
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        sourceSize.width: card.size * 2
    }

    Text {
        objectName: "thumbnailIcon"
        anchors.centerIn: parent
        visible: !card.hasThumbnail || card.failed
        font.family: AppTheme.iconFontFamily
        font.pixelSize: card.size * 0.4
        color: AppTheme.picturePlaceholderIcon
        text: card.failed ? "\ue3ad" : "\ue865" // broken_image, book
    }
}
