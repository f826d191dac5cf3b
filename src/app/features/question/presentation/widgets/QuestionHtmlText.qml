pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// A question's HTML, read-only and selectable, with its resource addresses
// made absolute and one line height for every block.
TextEdit {
    id: root

    property string html
    property real lineHeightFactor: 1.6

    readOnly: true
    selectByMouse: true
    persistentSelection: false
    activeFocusOnPress: true
    textFormat: TextEdit.RichText
    wrapMode: TextEdit.Wrap
    font: AppTheme.bodyLarge
    color: AppTheme.foreground
    selectionColor: AppTheme.secondary
    text: QuestionPageRules.normalizeHtml(root.html)

    onTextChanged: lineHeight.apply()
    onLinkActivated: link => QuestionPageRules.openLink(link)

    RichTextLineHeight {
        id: lineHeight
        document: root.textDocument
        lineHeight: root.lineHeightFactor
    }

    HoverHandler {
        enabled: root.hoveredLink !== ""
        cursorShape: Qt.PointingHandCursor
    }
}
