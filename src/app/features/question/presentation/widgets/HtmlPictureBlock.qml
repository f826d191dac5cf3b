pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// One picture of a question's HTML, loaded on its own: at most as wide as
// the text, decoded no larger than shown. Until it is there, or when it never
// comes, its place shows with its alternative text.
Item {
    id: root

    required property string src
    required property string alt
    // From the element's attributes; 0 when not given.
    required property int pictureWidth
    required property int pictureHeight

    readonly property bool sized: root.pictureWidth > 0 && root.pictureHeight > 0
    // A layout not done yet may give no width, or a negative one.
    readonly property real room: Math.max(0, root.width)
    readonly property real shownWidth: root.pictureWidth > 0 ? Math.min(root.pictureWidth, root.room)
                                                             : Math.min(picture.implicitWidth, root.room)
    readonly property real shownHeight: root.sized ? root.pictureHeight * root.shownWidth / root.pictureWidth
                                        : picture.implicitWidth > 0
                                          ? picture.implicitHeight * root.shownWidth / picture.implicitWidth : 0
    readonly property bool ready: picture.status === Image.Ready

    // Never flat: the list makes items until the screen is full.
    height: Math.max(root.ready || root.sized ? root.shownHeight : placeholder.height, 8) + 8

    Image {
        id: picture
        objectName: "picture"
        y: 4
        width: root.shownWidth
        height: root.shownHeight
        asynchronous: true
        // Decoded at the shown width when larger; a smaller picture keeps its size.
        sourceSize.width: Math.max(1, Math.ceil(root.pictureWidth > 0 ? Math.min(root.pictureWidth, root.room)
                                                                     : root.room))
        source: root.src
    }

    Rectangle {
        id: placeholder
        y: 4
        visible: !root.ready
        width: root.sized ? root.shownWidth : Math.min(root.room, Math.max(48, altText.implicitWidth + 16))
        height: root.sized ? root.shownHeight : 32
        radius: 4
        color: AppTheme.fieldFill
        border.color: AppTheme.divider

        Text {
            id: altText
            objectName: "pictureAlt"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 8)
            elide: Text.ElideRight
            visible: picture.status === Image.Error || picture.status === Image.Null
            text: root.alt
            textFormat: Text.PlainText
            font: AppTheme.bodySmall
            color: AppTheme.foregroundMuted
        }
    }
}
