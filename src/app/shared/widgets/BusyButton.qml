pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// A form's main button, 48 px high: while `busy` it keeps its primary fill,
// shows a small white spinner in place of its text and does nothing.
AppButton {
    id: button

    property bool busy: false

    implicitHeight: 48
    // Counts such as "42s" stay as written.
    font.capitalization: Font.MixedCase
    // The whole 48 px is the button, not a 36-px one inside a touch area.
    topInset: 0
    bottomInset: 0

    contentItem: Item {
        implicitHeight: 20

        Text {
            anchors.fill: parent
            visible: !button.busy
            text: button.text
            textFormat: Text.PlainText
            font: button.font
            color: button.enabled ? AppTheme.foregroundOnPrimary : AppTheme.hint
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }

        ButtonSpinner {
            objectName: button.objectName + "Spinner"
            anchors.centerIn: parent
            width: 24
            height: 24
            visible: button.busy
            color: AppTheme.onColor
            strokeWidth: 2
        }
    }

    background: Rectangle {
        implicitHeight: 48
        radius: AppRadius.medium
        color: button.busy || button.enabled ? AppTheme.primary : Qt.alpha(AppTheme.foreground, 0.12)
        opacity: button.busy ? 0.8 : 1

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppTheme.onColor
            opacity: button.down ? 0.16 : button.hovered ? 0.08 : 0
        }
    }
}
