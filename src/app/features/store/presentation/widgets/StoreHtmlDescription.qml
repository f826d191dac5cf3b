pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// A product description as a column of blocks: rich text, and pictures in
// boxes of their own, as wide as their width attribute allows (the whole
// column without one), scaled to fit, with a light box while they load and
// a broken-picture icon when they fail.
Column {
    id: root

    property string html

    signal linkActivated(string link)

    HtmlBlockModel {
        id: blockModel
        html: root.html.replace(/<a(?=[\s>])/gi, "<a style=\"color:" + AppTheme.primaryBlue + "\"")
    }

    Repeater {
        model: blockModel

        delegate: Item {
            id: block

            required property string kind
            required property string html
            required property string src
            required property int pictureWidth
            required property int pictureHeight

            readonly property bool isText: block.kind === "text"
            readonly property real boxWidth: block.pictureWidth > 0 ? Math.min(block.pictureWidth, root.width) : root.width
            readonly property real boxHeight: picture.status === Image.Ready && picture.implicitWidth > 0
                                              ? picture.implicitHeight * Math.min(1, block.boxWidth / picture.implicitWidth)
                                              : block.pictureWidth > 0 && block.pictureHeight > 0
                                                ? block.pictureHeight * block.boxWidth / block.pictureWidth
                                                : Math.min(200, block.boxWidth * 9 / 16)

            width: root.width
            height: block.isText ? text.height : block.boxHeight + 16

            TextEdit {
                id: text
                objectName: block.isText ? "descriptionText" : ""
                visible: block.isText
                width: parent.width
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.RichText
                wrapMode: TextEdit.Wrap
                font: AppTheme.bodyLarge
                color: AppTheme.foreground
                selectionColor: AppTheme.secondary
                text: block.isText ? block.html : ""
                onLinkActivated: link => root.linkActivated(link)

                HoverHandler {
                    enabled: text.hoveredLink !== ""
                    cursorShape: Qt.PointingHandCursor
                }
            }

            Rectangle {
                objectName: block.isText ? "" : "descriptionPicture"
                visible: !block.isText
                y: 8
                width: block.boxWidth
                height: block.boxHeight
                radius: 16
                color: picture.status === Image.Ready ? "transparent" : AppTheme.sampleFill

                RoundedPicture {
                    id: picture
                    width: Math.max(1, Math.ceil(block.boxWidth))
                    height: parent.height
                    keepShape: true
                    radius: 16
                    source: block.isText ? "" : block.src
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: !block.isText && picture.status === Image.Loading
                    running: visible
                }
                AppIcon {
                    objectName: block.isText ? "" : "brokenPicture"
                    anchors.centerIn: parent
                    visible: !block.isText && picture.status === Image.Error
                    icon: MaterialIcons.brokenImage
                    size: 40
                    color: AppTheme.hint
                }
            }
        }
    }
}
