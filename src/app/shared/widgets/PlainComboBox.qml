pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// A combo box whose list draws its items as plain text. The style's default
// delegate renders an item that looks like HTML, and Qt 6.4 crashes laying
// out a picture there.
ComboBox {
    id: box

    delegate: MenuItem {
        id: item
        required property int index
        width: ListView.view.width
        text: box.textAt(item.index)
        highlighted: box.highlightedIndex === item.index
        hoverEnabled: box.hoverEnabled
        contentItem: Label {
            text: item.text
            textFormat: Text.PlainText
            font: item.font
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            color: box.currentIndex === item.index ? AppTheme.primary : AppTheme.foreground
        }
    }
}
