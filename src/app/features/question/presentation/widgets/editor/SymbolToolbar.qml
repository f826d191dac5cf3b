pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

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
            font.family: "Noto Sans Mono CJK SC"
            font.pixelSize: 15
            color: "#212121"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 6
            color: symbolButton.pressed ? "#E0E0E0" : "transparent"
            border.width: 1
            border.color: "#BDBDBD"
        }
    }
}
