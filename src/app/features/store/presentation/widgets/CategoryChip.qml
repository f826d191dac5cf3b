pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// One choice of the catalogue's category row.
AbstractButton {
    id: chip

    property bool selected: false

    implicitWidth: implicitContentWidth + 32
    implicitHeight: 34

    background: Rectangle {
        radius: height / 2
        color: chip.selected ? AppTheme.primary : AppTheme.tagFill
        border.color: chip.selected ? AppTheme.primary : AppTheme.outline
    }
    contentItem: Label {
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font: AppTheme.bodyMedium
        color: chip.selected ? AppTheme.foregroundOnPrimary : AppTheme.foreground
        text: chip.text
        textFormat: Text.PlainText
    }
}
