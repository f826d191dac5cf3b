pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// One entry of the navigation rail: the icon, and the label while the rail
// is wide enough to show it.
AbstractButton {
    id: entry

    required property string label
    required property string glyph
    required property string selectedGlyph
    property bool selected: false
    property real labelOpacity: 0

    implicitHeight: 48
    hoverEnabled: true

    background: Rectangle {
        radius: AppRadius.medium
        color: entry.selected ? Qt.alpha(AppTheme.primaryBlue, 0.1)
             : entry.hovered ? Qt.alpha(AppTheme.shellText, 0.04) : "transparent"
    }

    contentItem: Item {
        AppIcon {
            objectName: "railEntryIcon"
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            icon: entry.selected ? entry.selectedGlyph : entry.glyph
            outlined: !entry.selected
            color: entry.selected ? AppTheme.primaryBlue : AppTheme.shellIcon
        }

        Text {
            objectName: "railEntryLabel"
            // After the 12-px inset, the 24-px icon and a 12-px gap.
            x: 48
            width: Math.max(0, parent.width - x - 8)
            anchors.verticalCenter: parent.verticalCenter
            visible: entry.labelOpacity > 0
            opacity: entry.labelOpacity
            text: entry.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: entry.selected ? AppTheme.primaryBlue : AppTheme.shellText
            font.family: AppTheme.fontFamily
            font.pixelSize: 14
            font.weight: entry.selected ? Font.DemiBold : Font.Normal
        }
    }
}
