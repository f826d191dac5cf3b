pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Morvane

// A picture with rounded corners, cut into its decoded pixels by the cover
// provider: antialiased on every renderer, one plain texture per picture and
// nothing more per frame, where a clip would only cut it square. Cropped to
// fill the item and decoded at its size on the screen, or, with keepShape,
// made no wider than the item and shown in its own shape.
Item {
    id: root

    // An http(s) or base64 data: address; empty shows nothing.
    property string source
    property real radius: AppRadius.medium
    // Only the top corners round: a picture across the top of a card.
    property bool topCornersOnly: false
    property bool keepShape: false
    readonly property alias status: picture.status

    // The box the picture is decoded for, in the screen's pixels.
    readonly property real pixelRatio: root.keepShape ? 1 : Screen.devicePixelRatio
    readonly property int boxWidth: Math.ceil(root.width * root.pixelRatio)
    readonly property int boxHeight: root.keepShape ? 0 : Math.ceil(root.height * root.pixelRatio)
    readonly property string corners: Math.round(root.radius * root.pixelRatio) + (root.topCornersOnly ? "t" : "")

    implicitWidth: picture.implicitWidth
    implicitHeight: picture.implicitHeight

    Image {
        id: picture
        anchors.fill: parent
        asynchronous: true
        fillMode: root.keepShape ? Image.PreserveAspectFit : Image.PreserveAspectCrop
        horizontalAlignment: Image.AlignLeft
        sourceSize.width: root.boxWidth
        sourceSize.height: root.boxHeight
        source: root.source !== "" && root.boxWidth > 0 && (root.keepShape || root.boxHeight > 0)
                ? "image://cover/" + encodeURIComponent(root.source) + "/" + root.corners : ""
    }
}
