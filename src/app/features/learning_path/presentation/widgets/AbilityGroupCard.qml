pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// One line of an ability group's card: the group's name, how many nodes are
// lit and its description on the first line, then up to a line's width of
// its nodes. The lines of one group join into one card.
Item {
    id: line

    required property double groupId
    required property string name
    required property string description
    required property var nodes
    required property int totalNodes
    required property int litNodes
    required property bool firstLine
    required property bool lastLine
    required property bool lastGroup
    // The part of the line on screen, in its own coordinates: a node asks
    // for its bound sets once it is there.
    required property real shownTop
    required property real shownBottom
    required property bool compact
    required property bool mobile
    required property BindsMenu menu
    required property BindsSheet sheet

    signal qsetChosen(double qsetId)

    readonly property real padding: line.compact ? 16 : 20
    readonly property real gapBelow: line.lastLine && !line.lastGroup ? 24 : 0

    implicitHeight: ground.height + line.gapBelow

    // Squares off the corners where the card goes on in the next or the
    // line before.
    Rectangle {
        visible: line.firstLine !== line.lastLine
        y: line.firstLine ? ground.height - ground.radius : 0
        width: ground.width
        height: ground.radius
        color: ground.color
    }

    Rectangle {
        id: ground
        objectName: line.firstLine ? "groupCard" + line.groupId : "groupLine" + line.groupId
        width: line.width
        height: nodeRow.y + nodeRow.height + (line.lastLine ? line.padding : 12)
        radius: line.firstLine || line.lastLine ? AppRadius.large : 0
        color: AppTheme.card

        // On the first line only; the others leave its texts empty, so
        // they lay out nothing. Placed by hand, not by positioners: the
        // line knows its height as it is made, before the view lays out
        // the lines after it.
        Item {
            id: head
            x: line.padding
            y: line.padding
            width: line.width - 2 * line.padding
            height: line.firstLine ? description.y + (description.visible ? description.height : 0) : 0
            visible: line.firstLine
            Label {
                id: groupName
                objectName: "groupName"
                width: parent.width - litLabel.width - 8
                text: line.firstLine ? line.name : ""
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
                anchors.right: parent.right
                anchors.verticalCenter: groupName.verticalCenter
                text: line.firstLine ? "已点亮 " + line.litNodes + " / " + line.totalNodes : ""
                textFormat: Text.PlainText
                font: AppTheme.bodySmall
                color: AppTheme.foregroundMuted
            }
            Label {
                id: description
                objectName: "groupDescription"
                y: groupName.height + (visible ? 12 : 0)
                width: parent.width
                visible: line.firstLine && line.description !== ""
                text: line.firstLine ? line.description : ""
                textFormat: Text.PlainText
                font: AppTheme.bodyMedium
                color: AppTheme.foregroundMuted
                wrapMode: Text.Wrap
            }
        }

        Row {
            id: nodeRow
            x: line.padding
            y: line.firstLine ? head.y + head.height + (line.nodes.length > 0 ? 12 : 0) : 0
            spacing: 12
            // Until the first layout every node sits at the left, and until
            // the frame's layout settles (a taller header above moves the
            // lines) a node on screen may not stay there.
            property bool placed: false
            onPositioningComplete: settled.start()
            Timer {
                id: settled
                interval: 0
                onTriggered: nodeRow.placed = true
            }
            Repeater {
                model: line.nodes
                delegate: NodeCard {
                    required property var modelData
                    objectName: "nodeCard" + modelData.id
                    node: modelData
                    placed: nodeRow.placed
                    shownTop: line.shownTop - nodeRow.y
                    shownBottom: line.shownBottom - nodeRow.y
                    compact: line.compact
                    mobile: line.mobile
                    menu: line.menu
                    sheet: line.sheet
                    onQsetChosen: qsetId => line.qsetChosen(qsetId)
                }
            }
        }
    }
}
