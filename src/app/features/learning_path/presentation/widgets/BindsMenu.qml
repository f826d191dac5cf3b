pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The menu of a node's bound sets, laid over the node's card; one per page.
Popup {
    id: menu
    objectName: "bindsMenu"

    property var binds: []
    // Called once when the menu closes, with the chosen set's id or 0.
    property var onDone: null
    property double chosen: 0

    function openFor(card: Item, list: var, done: var) {
        if (menu.opened)
            menu.close()
        menu.parent = card
        menu.binds = list
        menu.onDone = done
        menu.chosen = 0
        menu.open()
    }

    function choose(qsetId: double) {
        menu.chosen = qsetId
        menu.close()
    }

    x: 0
    y: 0
    width: Math.max(menu.parent ? menu.parent.width : 0, 240)
    padding: 0
    topPadding: 6
    bottomPadding: 6
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onClosed: {
        const done = menu.onDone
        menu.onDone = null
        if (done)
            done(menu.chosen)
    }

    background: Rectangle {
        radius: AppRadius.medium
        color: AppTheme.surface
        border.color: AppTheme.outline
    }

    Column {
        width: menu.availableWidth
        Repeater {
            model: menu.binds
            delegate: ItemDelegate {
                id: entry
                required property var modelData
                objectName: "bindEntry" + entry.modelData.questionSetId
                width: menu.width
                height: 48
                leftPadding: 16
                rightPadding: 16
                onClicked: menu.choose(entry.modelData.questionSetId)
                Column {
                    x: entry.leftPadding
                    width: entry.availableWidth
                    anchors.verticalCenter: parent.verticalCenter
                    Label {
                        width: parent.width
                        text: entry.modelData.title
                        textFormat: Text.PlainText
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 14
                        font.weight: 600
                        color: AppTheme.foreground
                        elide: Text.ElideRight
                    }
                    Label {
                        objectName: "requirePercent"
                        visible: entry.modelData.requirePercent > 0
                        text: "要求进度 " + entry.modelData.requirePercent + "%"
                        textFormat: Text.PlainText
                        font: AppTheme.bodySmall
                        color: AppTheme.foregroundMuted
                    }
                }
            }
        }
    }
}
