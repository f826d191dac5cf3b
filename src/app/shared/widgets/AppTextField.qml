pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// A filled text field: radius 12, a light outline while enabled and a 2-px
// primary outline while focused.
TextField {
    id: field

    leftPadding: 16
    rightPadding: 16
    topPadding: 14
    bottomPadding: 14
    font: AppTheme.bodyLarge
    color: field.enabled ? AppTheme.foreground : AppTheme.hint
    placeholderTextColor: AppTheme.hint
    selectionColor: Qt.alpha(AppTheme.primary, 0.4)
    selectedTextColor: AppTheme.foreground

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 48
        radius: AppRadius.medium
        color: AppTheme.fieldFill
        border.width: !field.enabled ? 0 : field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? AppTheme.fieldFocusedOutline : AppTheme.fieldOutline
    }
}
