pragma ComponentBehavior: Bound
import QtQuick

// The size of `item` once it has kept it for `interval` ms, for a picture
// decoded at the size it is shown: while the learner drags the window's
// edge, the width of the cards changes every frame, and each size on the
// way would be a decode and a cached picture of its own.
Timer {
    id: settled

    required property Item item
    // 0 until the item has had a size long enough.
    property int width: 0
    property int height: 0
    readonly property bool ready: settled.width > 0 && settled.height > 0
    readonly property size current: Qt.size(Math.ceil(settled.item.width), Math.ceil(settled.item.height))

    interval: 250
    onCurrentChanged: settled.restart()
    onTriggered: {
        settled.width = settled.current.width
        settled.height = settled.current.height
    }
    Component.onCompleted: settled.restart()
}
