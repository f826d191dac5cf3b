pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// Symbols that are awkward on an on-screen keyboard. The buttons never take
// the focus, so the editor keeps its caret and selection.
ListView {
    id: root

    signal symbolPressed(string symbol)

    implicitHeight: 44
    orientation: ListView.Horizontal
    spacing: 6
    leftMargin: 8
    rightMargin: 8
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: ["{", "}", "(", ")", "[", "]", "=", ";", ":", "\"", "'", "<", ">", ","]

    delegate: AbstractButton {
        id: symbolButton
        required property string modelData
        required property int index
        objectName: "symbolButton" + index
        y: (root.height - height) / 2
        implicitWidth: Math.max(36, implicitContentWidth + 16)
        implicitHeight: 32
        focusPolicy: Qt.NoFocus
        text: modelData
        onClicked: root.symbolPressed(symbolButton.modelData)

        contentItem: Text {
            text: symbolButton.text
            textFormat: Text.PlainText
            font.family: AppTheme.monoFontFamily
            font.pixelSize: 15
            color: AppTheme.foreground
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 6
            color: symbolButton.pressed ? AppTheme.divider : "transparent"
            border.width: 1
            border.color: AppTheme.hint
        }
    }
}
