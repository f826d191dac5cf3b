pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// An HTML text from the service as a column of blocks: rich text that can be
// selected, and pictures that load on their own, at most as wide as the text
// and decoded at their shown size. Links are handed to the page.
Column {
    id: root

    property string html
    property color color: AppTheme.foreground
    property font font: AppTheme.bodyLarge

    signal linkActivated(string link)

    spacing: 8

    HtmlBlockModel {
        id: blockModel
        // Links in the theme's blue: rich text's own link colour is a dark
        // blue that cannot be read on the dark background.
        html: root.html.replace(/<a(?=[\s>])/gi, "<a style=\"color:" + AppTheme.primaryBlue + "\"")
    }

    Repeater {
        model: blockModel

        delegate: Item {
            id: block

            required property string kind
            required property string html
            required property string tag
            required property string src
            required property string alt
            required property int pictureWidth
            required property int pictureHeight

            readonly property bool isText: block.kind === "text"
            readonly property real shownWidth: block.pictureWidth > 0 ? Math.min(block.pictureWidth, root.width)
                                                                       : Math.min(picture.implicitWidth, root.width)

            width: root.width
            height: block.isText ? text.height
                                 : (block.pictureWidth > 0 && block.pictureHeight > 0
                                    ? block.pictureHeight * block.shownWidth / block.pictureWidth
                                    : picture.implicitWidth > 0 ? picture.implicitHeight * block.shownWidth / picture.implicitWidth
                                                                : 32)

            TextEdit {
                id: text
                objectName: block.isText ? "htmlText" : ""
                visible: block.isText
                width: parent.width
                readOnly: true
                selectByMouse: true
                persistentSelection: false
                textFormat: TextEdit.RichText
                wrapMode: TextEdit.Wrap
                font: root.font
                color: root.color
                selectionColor: AppTheme.secondary
                text: block.isText ? block.html : ""
                onLinkActivated: link => root.linkActivated(link)

                HoverHandler {
                    enabled: text.hoveredLink !== ""
                    cursorShape: Qt.PointingHandCursor
                }
            }

            Image {
                id: picture
                objectName: block.isText ? "" : "htmlPicture"
                visible: !block.isText
                width: block.shownWidth
                height: parent.height
                asynchronous: true
                fillMode: Image.PreserveAspectFit
                sourceSize.width: Math.max(1, Math.ceil(block.pictureWidth > 0 ? Math.min(block.pictureWidth, root.width)
                                                                               : root.width))
                source: block.isText ? "" : block.src

                Text {
                    anchors.centerIn: parent
                    visible: picture.status !== Image.Ready
                    text: block.alt
                    textFormat: Text.PlainText
                    font: AppTheme.bodySmall
                    color: AppTheme.foregroundMuted
                }
            }
        }
    }
}
