pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// A flat top bar with the title at the left and actions at the right.
ToolBar {
    id: bar

    property string title
    // Replaces the title text when set.
    property Item titleItem: null
    // Placed before the title (a back button, for example).
    property Item leading: null
    property list<Item> actions
    // Where a frame that owns the bar may place its own title and actions.
    readonly property Item titleHost: titleHost
    readonly property Item actionsHost: actionsRow

    implicitHeight: 56
    leftPadding: bar.leading ? 4 : 16
    rightPadding: 8

    background: Rectangle {
        color: AppTheme.topBarBackground
    }

    RowLayout {
        anchors.fill: parent
        spacing: 8

        Control {
            visible: bar.leading !== null
            contentItem: bar.leading
        }

        Item {
            id: titleHost
            Layout.fillWidth: true
            Layout.fillHeight: true

            Label {
                objectName: "topBarTitle"
                anchors.fill: parent
                visible: bar.titleItem === null
                text: bar.title
                textFormat: Text.PlainText
                font: AppTheme.titleLarge
                color: AppTheme.topBarForeground
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }

            Control {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                visible: bar.titleItem !== null
                contentItem: bar.titleItem
            }
        }

        Row {
            id: actionsRow
            objectName: "topBarActions"
            spacing: 4
        }
    }

    function placeActions() {
        for (let i = 0; i < bar.actions.length; ++i) {
            if (bar.actions[i])
                bar.actions[i].parent = actionsRow
        }
    }

    onActionsChanged: bar.placeActions()
    Component.onCompleted: bar.placeActions()
}
