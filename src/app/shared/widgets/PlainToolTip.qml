import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// Qt's tool tip drawing its text as plain text: the style's own label would
// render a text that looks like HTML, fetching any picture it names.
ToolTip {
    id: tip

    contentItem: Text {
        text: tip.text
        textFormat: Text.PlainText
        font: tip.font
        wrapMode: Text.Wrap
        color: tip.Material.foreground
    }
}
