pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// A cart or order line's picture, loaded as given and cropped to fill; a
// light box with a box icon when there is none or it does not load.
Rectangle {
    id: thumb

    property string source
    property real size: 92

    width: thumb.size
    height: thumb.size
    radius: AppRadius.medium
    clip: true
    color: AppTheme.picturePlaceholderStart

    AppIcon {
        anchors.centerIn: parent
        visible: picture.status !== Image.Ready
        icon: "\ue1a1" // inventory_2
        size: 32
        color: AppTheme.picturePlaceholderIcon
    }
    Image {
        id: picture
        anchors.fill: parent
        visible: picture.status === Image.Ready
        source: thumb.source
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: thumb.size * 2
        sourceSize.height: thumb.size * 2
        asynchronous: true
    }
}
