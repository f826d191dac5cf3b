pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// A question's HTML, read-only and selectable, with its resource addresses
// made absolute and one line height for every block. Pictures are blocks of
// their own that load asynchronously, and only the blocks near the visible
// part of the scrolling view exist, so a text of thousands of pictures shows
// at once.
Item {
    id: root

    property string html
    property real lineHeightFactor: 1.6
    property color color: AppTheme.foreground
    property font font: AppTheme.bodyLarge
    // The view the text scrolls in: the nearest Flickable, else the window.
    property Flickable viewport: null

    implicitHeight: blocks.contentHeight

    // Where this item sits in the viewport's content, and the part of it on
    // screen, in its own coordinates.
    readonly property real offset: {
        root.y;
        root.parent?.y;
        root.viewport?.contentHeight;
        return root.viewport ? root.mapToItem(root.viewport.contentItem, 0, 0).y : root.mapToItem(null, 0, 0).y;
    }
    readonly property real viewTop: root.viewport ? root.viewport.contentY : 0
    readonly property real viewHeight: root.viewport ? root.viewport.height : root.Window.height
    readonly property real visibleTop: Math.max(0, root.viewTop - root.offset)
    readonly property real visibleBottom: root.viewTop + root.viewHeight - root.offset

    Component.onCompleted: {
        for (let item = root.parent; item; item = item.parent) {
            if (item instanceof Flickable) {
                root.viewport = item;
                return;
            }
        }
    }

    HtmlBlockModel {
        id: blockModel
        html: QuestionPageRules.normalizeHtml(root.html)
    }

    // A window onto the blocks that follows the visible part of this item.
    ListView {
        id: blocks
        objectName: "htmlBlocks"
        width: root.width
        y: root.visibleTop
        height: Math.max(0, root.visibleBottom - root.visibleTop)
        interactive: false
        cacheBuffer: 400
        model: blockModel
        // The view puts itself back at the top when the blocks change.
        onContentYChanged: if (blocks.contentY !== blocks.originY + root.visibleTop) root.follow()
        onOriginYChanged: root.follow()

        // The item of each block comes from its own file: Qt 6.4's Loader
        // cannot create a bound component declared in the delegate.
        delegate: Loader {
            id: block

            required property string kind
            required property string html
            required property string tag
            required property string src
            required property string alt
            required property int pictureWidth
            required property int pictureHeight

            width: ListView.view.width

            Component.onCompleted: {
                if (block.kind === "text")
                    block.setSource("HtmlTextBlock.qml", { host: root, html: block.html, objectName: "htmlTextBlock" })
                else if (block.tag === "img")
                    block.setSource("HtmlPictureBlock.qml", {
                        src: block.src, alt: block.alt, pictureWidth: block.pictureWidth,
                        pictureHeight: block.pictureHeight, objectName: "htmlPicture"
                    })
            }
        }
    }

    // Keeps the window's content in step with the visible part.
    function follow() {
        blocks.contentY = blocks.originY + root.visibleTop;
    }
    onVisibleTopChanged: follow()
}
