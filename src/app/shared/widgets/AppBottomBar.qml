pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// The narrow layout's bottom bar with the five main destinations, every
// label shown.
Rectangle {
    id: bar

    property int selectedIndex: 0

    signal destinationSelected(int index)

    implicitHeight: 56
    color: AppTheme.surface

    AppDivider {
        anchors.top: parent.top
        width: parent.width
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Repeater {
            model: AppDrawer.destinations

            delegate: AbstractButton {
                id: item

                required property int index
                required property var modelData
                readonly property bool selected: index === bar.selectedIndex

                objectName: "bottomEntry" + index
                // Equal shares: the selected label is larger, and a cell
                // sized by its label would move every entry on each tap.
                Layout.preferredWidth: 1
                Layout.fillWidth: true
                Layout.fillHeight: true
                onClicked: bar.destinationSelected(index)

                contentItem: Column {
                    spacing: 2
                    topPadding: 6

                    AppIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        icon: item.selected ? item.modelData.selectedIcon : item.modelData.icon
                        outlined: !item.selected
                        color: item.selected ? AppTheme.primary : AppTheme.foregroundMuted
                    }

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: item.modelData.label
                        textFormat: Text.PlainText
                        color: item.selected ? AppTheme.primary : AppTheme.foregroundMuted
                        font.family: AppTheme.fontFamily
                        font.pixelSize: item.selected ? 14 : 12
                    }
                }
            }
        }
    }
}
