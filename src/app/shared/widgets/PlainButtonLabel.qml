import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T

// A button's text drawn as plain text, for the `contentItem` of a button whose
// text may come from the service: the style's own label renders markup, and
// Qt 6.4 crashes laying out a picture there.
Label {
    id: label

    required property T.AbstractButton button

    text: label.button.text
    textFormat: Text.PlainText
    font: label.button.font
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    elide: Text.ElideRight
}
