pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// A question's HTML, read-only and selectable, with its resource addresses
// made absolute and one line height for every block; web links open in the
// browser. Only the blocks near the screen exist, so a text of thousands of
// pictures shows at once.
HtmlBlocksView {
    resolveAddresses: true
    lineHeightFactor: 1.6
    onLinkActivated: link => QuestionPageRules.openLink(link)
}
