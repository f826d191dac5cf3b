pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// One level of the region picker under its heading. The picker's model owns
// the choice: a click or a key asks for a row through `chosen`, and
// `chosenIndex` follows.
FocusScope {
    id: column

    required property string heading
    property alias model: list.model
    property int chosenIndex: -1
    readonly property alias list: list

    signal chosen(int index)
    // -1 to the level on the left, 1 to the one on the right.
    signal stepRequested(int direction)
    signal confirmRequested()

    function choose(index: int) {
        if (list.count > 0)
            column.chosen(Math.max(0, Math.min(list.count - 1, index)))
    }

    activeFocusOnTab: true

    Label {
        id: headingLabel
        width: column.width
        height: 36
        leftPadding: 12
        verticalAlignment: Text.AlignVCenter
        text: column.heading
        textFormat: Text.PlainText
        font: AppTheme.labelMedium
        color: column.activeFocus ? AppTheme.primary : AppTheme.foregroundMuted
    }

    ListView {
        id: list
        objectName: "regionList"
        anchors.top: headingLabel.bottom
        anchors.bottom: column.bottom
        width: column.width
        focus: true
        clip: true
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        currentIndex: column.chosenIndex
        highlightFollowsCurrentItem: false
        onCountChanged: list.positionViewAtIndex(column.chosenIndex, ListView.Contain)
        ScrollBar.vertical: ScrollBar {}

        delegate: ItemDelegate {
            id: row
            required property int index
            required property string name

            objectName: "regionRow"
            width: list.width
            height: 40
            focusPolicy: Qt.NoFocus
            text: row.name
            font: AppTheme.bodyMedium
            highlighted: row.index === column.chosenIndex
            contentItem: Label {
                text: row.text
                textFormat: Text.PlainText
                font: row.font
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                color: row.highlighted ? AppTheme.primary : AppTheme.foreground
            }
            background: Rectangle {
                color: row.highlighted ? Qt.alpha(AppTheme.primary, column.activeFocus ? 0.16 : 0.1)
                                       : Qt.alpha(AppTheme.foreground, row.hovered ? 0.04 : 0)
            }
            onClicked: {
                column.forceActiveFocus()
                column.chosen(row.index)
            }
        }

        Keys.onUpPressed: column.choose(column.chosenIndex - 1)
        Keys.onDownPressed: column.choose(column.chosenIndex + 1)
        Keys.onLeftPressed: column.stepRequested(-1)
        Keys.onRightPressed: column.stepRequested(1)
        Keys.onReturnPressed: column.confirmRequested()
        Keys.onEnterPressed: column.confirmRequested()
        Keys.onPressed: event => {
            const page = Math.max(1, Math.floor(list.height / 40) - 1)
            if (event.key === Qt.Key_Home)
                column.choose(0)
            else if (event.key === Qt.Key_End)
                column.choose(list.count - 1)
            else if (event.key === Qt.Key_PageUp)
                column.choose(column.chosenIndex - page)
            else if (event.key === Qt.Key_PageDown)
                column.choose(column.chosenIndex + page)
            else
                return
            event.accepted = true
        }
    }

    onChosenIndexChanged: list.positionViewAtIndex(column.chosenIndex, ListView.Contain)
}
