pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// An HTML text from the service, read-only and selectable, as a list of
// blocks: rich text cut at its block ends, and pictures that load on their
// own, a few at a time. Only the blocks near the visible part of the
// scrolling view the text sits in exist, so a long text opens as fast as a
// short one. A text too long to show is cut, with a line saying so.
Item {
    id: root

    property string html
    // Resource addresses made absolute by the service's rule.
    property bool resolveAddresses: false
    // One line height for every block (1.6 is 160 % of the font's line); 0 keeps the text's own.
    property real lineHeightFactor: 0
    property color color: AppTheme.foreground
    property font font: AppTheme.bodyLarge
    // Pictures in rounded boxes, with a spinner while they load and a
    // broken-picture mark when they fail; else their alternative text.
    property bool framedPictures: false
    // The view the text scrolls in: the nearest Flickable, else the window.
    property Flickable viewport: null
    readonly property int count: blockModel.count
    readonly property bool cut: blockModel.cut
    // Blocks of a long text are still being made.
    readonly property bool splitting: blockModel.splitting

    signal linkActivated(string link)

    // The blocks' heights are known before they are made (and corrected as
    // they are), so the text keeps its length wherever it is scrolled to.
    implicitHeight: blockModel.contentHeight + (cutLine.visible ? cutLine.height + 16 : 0)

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
        html: root.html
        resolveAddresses: root.resolveAddresses
        // Links in the theme's blue: rich text's own is a dark blue that
        // cannot be read on the dark background.
        linkColor: AppTheme.primaryBlue.toString()
        layoutWidth: root.width
        font: root.font
        lineHeightFactor: root.lineHeightFactor
        framedPictures: root.framedPictures
        onHeightsChanged: root.follow()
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
        onContentYChanged: if (!root.following && blocks.contentY !== root.placedAt) root.follow()
        onCountChanged: root.follow()

        // The item of each block comes from its own file: Qt 6.4's Loader
        // cannot create a bound component declared in the delegate.
        delegate: Loader {
            id: block

            required property string kind
            required property string html
            required property string tag
            required property string src
            required property string alt
            required property real pictureWidth
            required property real pictureHeight
            required property int index

            width: ListView.view.width
            // What the block really takes; one above the top row moves the
            // scroller by as much, so what is on screen stays put.
            function report() {
                if (block.status !== Loader.Ready)
                    return
                const change = blockModel.setRowHeight(block.index, block.height)
                if (change !== 0 && block.index < root.topRow && root.viewport)
                    root.viewport.contentY += change
            }
            onHeightChanged: block.report()
            onStatusChanged: block.report()
            // A new layout starts again from what is expected; a made block knows better.
            Connections {
                target: blockModel
                function onLayoutChanged() { block.report() }
            }

            Component.onCompleted: {
                if (block.kind === "text")
                    block.setSource("HtmlTextBlock.qml", { host: root, html: block.html, objectName: "htmlText" })
                else if (block.tag === "img")
                    block.setSource("HtmlPictureBlock.qml", {
                        src: block.src, alt: block.alt, pictureWidth: block.pictureWidth,
                        pictureHeight: block.pictureHeight, framed: root.framedPictures, objectName: "htmlPicture"
                    })
            }
        }
    }

    // Under the last block: the text was cut.
    Text {
        id: cutLine
        objectName: "htmlCut"
        visible: blockModel.cut
        y: blocks.contentHeight + 16
        width: root.width
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        text: "内容过长，仅显示前一部分"
        font: AppTheme.bodySmall
        color: AppTheme.foregroundMuted
    }

    // The block at the top of the visible part, and where the window onto
    // the blocks was put last.
    property int topRow: 0
    property real placedAt: 0
    property bool following: false

    // Keeps the window's content in step with the visible part: the block
    // the visible part begins in at the window's top, as far into it as the
    // visible part is.
    // Blocks made on the way may change the heights: then again, a few times.
    property bool followAgain: false

    function follow() {
        if (root.following) {
            root.followAgain = true;
            return;
        }
        root.following = true;
        for (let pass = 0; pass < 4; ++pass) {
            root.followAgain = false;
            const row = blockModel.rowAt(root.visibleTop);
            if (row >= 0 && blocks.count > row) {
                root.topRow = row;
                blocks.positionViewAtIndex(row, ListView.Beginning);
                blocks.contentY += root.visibleTop - blockModel.rowTop(row);
            }
            root.placedAt = blocks.contentY;
            if (!root.followAgain)
                break;
        }
        root.following = false;
    }
    onVisibleTopChanged: follow()
    onVisibleBottomChanged: follow()
}
