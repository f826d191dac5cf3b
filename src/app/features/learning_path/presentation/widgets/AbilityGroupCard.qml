pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// One ability group: its name, how many nodes are lit, and its nodes.
Rectangle {
    id: group

    required property string name
    required property string description
    required property var nodes
    required property int totalNodes
    required property int litNodes
    // The part of the card on screen, in its own coordinates: a node asks
    // for its bound sets once it is there.
    required property real shownTop
    required property real shownBottom
    required property bool compact
    required property bool mobile
    required property BindsMenu menu
    required property BindsSheet sheet

    signal qsetChosen(double qsetId)

    implicitHeight: column.implicitHeight + 2 * column.y
    radius: AppRadius.large
    color: AppTheme.card

    Column {
        id: column
        x: group.compact ? 16 : 20
        y: x
        width: group.width - 2 * x
        spacing: 12

        Row {
            width: parent.width
            spacing: 8
            Label {
                objectName: "groupName"
                width: parent.width - litLabel.width - 8
                text: group.name
                textFormat: Text.PlainText
                font.family: AppTheme.titleMedium.family
                font.pixelSize: AppTheme.titleMedium.pixelSize
                font.bold: true
                color: AppTheme.foreground
                wrapMode: Text.Wrap
            }
            Label {
                id: litLabel
                objectName: "groupLit"
                anchors.verticalCenter: parent.verticalCenter
                text: "已点亮 " + group.litNodes + " / " + group.totalNodes
                textFormat: Text.PlainText
                font: AppTheme.bodySmall
                color: AppTheme.foregroundMuted
            }
        }
        Label {
            objectName: "groupDescription"
            width: parent.width
            visible: group.description !== ""
            text: group.description
            textFormat: Text.PlainText
            font: AppTheme.bodyMedium
            color: AppTheme.foregroundMuted
            wrapMode: Text.Wrap
        }
        Flow {
            id: flow
            width: parent.width
            spacing: 12
            // Until the first layout every node sits at the top.
            property bool placed: false
            onPositioningComplete: flow.placed = true
            Repeater {
                model: group.nodes
                delegate: NodeCard {
                    required property var modelData
                    objectName: "nodeCard" + modelData.id
                    node: modelData
                    placed: flow.placed
                    shownTop: group.shownTop - column.y - flow.y
                    shownBottom: group.shownBottom - column.y - flow.y
                    compact: group.compact
                    mobile: group.mobile
                    menu: group.menu
                    sheet: group.sheet
                    onQsetChosen: qsetId => group.qsetChosen(qsetId)
                }
            }
        }
    }
}
