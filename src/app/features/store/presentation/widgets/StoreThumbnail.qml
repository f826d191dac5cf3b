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
    color: picture.status === Image.Ready ? "transparent" : AppTheme.picturePlaceholderStart

    AppIcon {
        anchors.centerIn: parent
        visible: picture.status !== Image.Ready
        icon: "\ue1a1" // inventory_2
        size: 32
        color: AppTheme.picturePlaceholderIcon
    }
    RoundedPicture {
        id: picture
        objectName: "thumbnailPicture"
        anchors.fill: parent
        visible: picture.status === Image.Ready
        source: thumb.source
        radius: thumb.radius
    }
}
