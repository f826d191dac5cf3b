pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// The app's button with an icon before its text.
AppButton {
    id: control

    // A code point of the icon font.
    property string glyph

    readonly property color foregroundColor: !control.enabled ? AppTheme.hint
                                            : control.filled ? AppTheme.foregroundOnPrimary : AppTheme.primary

    contentItem: Item {
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight
        Row {
            anchors.centerIn: parent
            spacing: 8
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                icon: control.glyph
                size: 20
                color: control.foregroundColor
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                textFormat: Text.PlainText
                font: control.font
                color: control.foregroundColor
            }
        }
    }
}
