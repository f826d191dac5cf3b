pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// A product description as blocks: rich text, and pictures in boxes of their
// own, as wide as their width attribute allows (the whole column without
// one), scaled to fit, with a light box while they load and a
// broken-picture icon when they fail. Only the blocks near the screen exist.
HtmlBlocksView {
    framedPictures: true
}
