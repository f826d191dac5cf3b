pragma ComponentBehavior: Bound
import QtQuick

// The size of `item` for a picture decoded at the size it is shown: its
// first size, then each new size once the item has kept it for `interval`
// ms. While the learner drags the window's edge, the width of the cards
// changes every frame, and each size on the way would be a decode and a
// cached picture of its own; a card's first picture waits for none of that.
Timer {
    id: settled

    required property Item item
    // 0 until the item has had a size.
    property int width: 0
    property int height: 0
    readonly property bool ready: settled.width > 0 && settled.height > 0
    readonly property size current: Qt.size(Math.ceil(settled.item.width), Math.ceil(settled.item.height))
    // False for a card of a long list, made as it scrolls into view: its
    // first size waits too, so the cards a fast scroll passes by decode
    // nothing.
    property bool firstAtOnce: true

    // The sizes an item passes through while it is laid out are not its
    // own: a first size given after it was made is taken once those
    // bindings have run.
    readonly property Timer firstSize: Timer {
        interval: 0
        onTriggered: settled.take()
    }

    function take() {
        settled.firstSize.stop()
        settled.width = settled.current.width
        settled.height = settled.current.height
    }

    interval: 250
    onCurrentChanged: settled.ready || !settled.firstAtOnce ? settled.restart() : settled.firstSize.restart()
    onTriggered: settled.take()
    // Made with its size: taken at once, so that the picture loads while
    // the frame that first shows the item is drawn.
    Component.onCompleted: {
        if (!settled.firstAtOnce)
            settled.restart()
        else if (settled.current.width > 0 && settled.current.height > 0)
            settled.take()
    }
}
