pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// A filled text field: radius 12, a light outline while enabled and a 2-px
// primary outline while focused. A dense one is 40 high, for a bar of fields.
TextField {
    id: field

    property bool dense: false

    leftPadding: field.dense ? 12 : 16
    rightPadding: field.dense ? 12 : 16
    topPadding: field.dense ? 8 : 14
    bottomPadding: field.dense ? 8 : 14
    font: field.dense ? AppTheme.bodyMedium : AppTheme.bodyLarge
    color: field.enabled ? AppTheme.foreground : AppTheme.hint
    placeholderTextColor: AppTheme.hint
    selectionColor: Qt.alpha(AppTheme.primary, 0.4)
    selectedTextColor: AppTheme.foreground

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: field.dense ? 40 : 48
        radius: AppRadius.medium
        color: AppTheme.fieldFill
        border.width: !field.enabled ? 0 : field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? AppTheme.fieldFocusedOutline : AppTheme.fieldOutline
    }
}
