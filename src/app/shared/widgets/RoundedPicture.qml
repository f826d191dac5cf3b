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

    // The box the picture is decoded for, in the screen's pixels: the size
    // the item is made with, so that the picture loads while the frame
    // that first shows it is drawn; a later size once the bindings that
    // gave it have run, so that the sizes a layout passes through are not
    // each a decode.
    readonly property real pixelRatio: root.keepShape ? 1 : Screen.devicePixelRatio
    readonly property int shownWidth: Math.ceil(root.width * root.pixelRatio)
    readonly property int shownHeight: root.keepShape ? 0 : Math.ceil(root.height * root.pixelRatio)
    property int boxWidth: 0
    property int boxHeight: 0
    readonly property string corners: Math.round(root.radius * root.pixelRatio) + (root.topCornersOnly ? "t" : "")

    implicitWidth: picture.implicitWidth
    implicitHeight: picture.implicitHeight

    function takeBox() {
        root.boxWidth = root.shownWidth
        root.boxHeight = root.shownHeight
    }
    onShownWidthChanged: laterBox.restart()
    onShownHeightChanged: laterBox.restart()
    Component.onCompleted: root.takeBox()

    Timer {
        id: laterBox
        interval: 0
        onTriggered: root.takeBox()
    }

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
