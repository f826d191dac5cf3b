pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The app's raised button: flat, radius 12, 24 × 14 padding. Filled with the
// primary colour unless `filled` is false.
Button {
    id: control

    property bool filled: true

    leftPadding: 24
    rightPadding: 24
    topPadding: 14
    bottomPadding: 14
    font: AppTheme.labelLarge

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: !control.enabled ? AppTheme.hint : control.filled ? AppTheme.foregroundOnPrimary : AppTheme.primary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitHeight: 48
        radius: AppRadius.medium
        color: !control.enabled ? Qt.alpha(AppTheme.foreground, 0.12)
             : control.filled ? AppTheme.primary : AppTheme.surface
        border.width: control.filled || !control.enabled ? 0 : 1
        border.color: AppTheme.fieldOutline

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.filled ? AppTheme.onColor : AppTheme.primary
            opacity: control.down ? 0.16 : control.hovered ? 0.08 : 0
        }
    }
}
