pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// One text block of a question's HTML: rich text, read-only and selectable,
// one line height for every paragraph.
TextEdit {
    id: root

    required property QuestionHtmlText host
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

    onTextChanged: lineHeight.apply()
    onLinkActivated: link => QuestionPageRules.openLink(link)

    RichTextLineHeight {
        id: lineHeight
        document: root.textDocument
        lineHeight: root.host ? root.host.lineHeightFactor : 1
    }

    HoverHandler {
        enabled: root.hoveredLink !== ""
        cursorShape: Qt.PointingHandCursor
    }
}
