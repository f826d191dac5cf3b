pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// One picture of an HTML text, loaded on its own when its turn comes: at
// most as wide as the text (or its width attribute), decoded no larger than
// shown. Until it is there, or when it never comes, its place shows: with
// its alternative text, or, framed, as a light box with a spinner and then
// a broken-picture mark. A framed one is drawn with rounded corners.
Item {
    id: root

    required property string src
    required property string alt
    // From the element's attributes; 0 when not given.
    required property real pictureWidth
    required property real pictureHeight
    property bool framed: false

    readonly property bool sized: root.pictureWidth > 0 && root.pictureHeight > 0
    // A layout not done yet may give no width, or a negative one.
    readonly property real room: Math.max(0, root.width)
    readonly property real boxWidth: root.pictureWidth > 0 ? Math.min(root.pictureWidth, root.room) : root.room
    readonly property real shownWidth: root.framed ? root.boxWidth
                                       : root.pictureWidth > 0 ? root.boxWidth : Math.min(picture.implicitWidth, root.room)
    readonly property real shownHeight: root.framed
                                        ? (root.ready && picture.implicitWidth > 0
                                           ? picture.implicitHeight * Math.min(1, root.boxWidth / picture.implicitWidth)
                                           : root.sized ? root.pictureHeight * root.boxWidth / root.pictureWidth
                                                        : Math.min(200, root.boxWidth * 9 / 16))
                                        : root.sized ? root.pictureHeight * root.shownWidth / root.pictureWidth
                                        : picture.implicitWidth > 0
                                          ? picture.implicitHeight * root.shownWidth / picture.implicitWidth : 0
    readonly property bool ready: picture.status === Image.Ready
    readonly property bool failed: picture.status === Image.Error || root.src === ""

    // Never flat: the list makes items until the screen is full.
    height: root.framed ? root.shownHeight + 16
                        : Math.max(root.ready || root.sized ? root.shownHeight : placeholder.height, 8) + 8

    HtmlPictureSlot {
        id: slot
        wanted: root.src !== ""
    }

    Rectangle {
        id: placeholder
        y: root.framed ? 8 : 4
        visible: root.framed || !root.ready
        width: root.framed ? root.boxWidth : root.sized ? root.shownWidth : Math.min(root.room, Math.max(48, altText.implicitWidth + 16))
        height: root.framed || root.sized ? root.shownHeight : 32
        radius: root.framed ? 16 : 4
        color: root.ready ? "transparent" : root.framed ? AppTheme.sampleFill : AppTheme.fieldFill
        border.color: root.framed || root.ready ? "transparent" : AppTheme.divider

        Text {
            id: altText
            objectName: "pictureAlt"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 8)
            elide: Text.ElideRight
            visible: !root.framed && (root.failed || picture.status === Image.Null)
            text: root.alt
            textFormat: Text.PlainText
            font: AppTheme.bodySmall
            color: AppTheme.foregroundMuted
        }
        BusyIndicator {
            anchors.centerIn: parent
            visible: root.framed && !root.ready && !root.failed
            running: visible
        }
        AppIcon {
            objectName: "brokenPicture"
            anchors.centerIn: parent
            visible: root.framed && root.failed
            icon: MaterialIcons.brokenImage
            size: 40
            color: AppTheme.hint
        }
    }

    Image {
        id: picture
        objectName: "picture"
        y: root.framed ? 8 : 4
        width: root.shownWidth
        height: root.shownHeight
        asynchronous: true
        // Fitting would also scale a small picture up to its decoded size.
        fillMode: root.framed ? Image.PreserveAspectFit : Image.Stretch
        horizontalAlignment: Image.AlignLeft
        // Decoded at the shown width when larger; a smaller picture keeps its size.
        sourceSize.width: Math.max(1, Math.ceil(root.boxWidth))
        // Framed, its corners are rounded in its pixels (a plain texture,
        // where a clip would cut it square).
        source: !slot.granted ? "" : root.framed ? "image://cover/" + encodeURIComponent(root.src) + "/16" : root.src
        onStatusChanged: {
            if (picture.status === Image.Ready || picture.status === Image.Error)
                slot.finish()
        }
    }
}
