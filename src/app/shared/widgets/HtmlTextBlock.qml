pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// One text block of an HTML text: rich text, read-only and selectable, with
// the view's line height for every paragraph.
TextEdit {
    id: root

    required property HtmlBlocksView host
    required property string html

    readOnly: true
    selectByMouse: true
    persistentSelection: false
    activeFocusOnPress: true
    textFormat: TextEdit.RichText
    wrapMode: TextEdit.Wrap
    // No host for a moment while the text is taken down.
    font: root.host ? root.host.font : AppTheme.bodyMedium
    color: root.host ? root.host.color : AppTheme.foreground
    selectionColor: AppTheme.secondary
    text: root.html

    onTextChanged: if (root.host && root.host.lineHeightFactor > 0) lineHeight.apply()
    onLinkActivated: link => {
        if (root.host)
            root.host.linkActivated(link)
    }

    RichTextLineHeight {
        id: lineHeight
        document: root.host && root.host.lineHeightFactor > 0 ? root.textDocument : null
        lineHeight: root.host && root.host.lineHeightFactor > 0 ? root.host.lineHeightFactor : 1
    }

    HoverHandler {
        enabled: root.hoveredLink !== ""
        cursorShape: Qt.PointingHandCursor
    }
}
