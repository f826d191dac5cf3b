import QtQuick

// One set of theme colours; `AppTheme.light` and `AppTheme.dark` are the two.
QtObject {
    required property bool isDark

    required property color primary
    required property color foregroundOnPrimary
    required property color secondary
    property color error: "#E53935"

    required property color surface
    required property color foreground
    // Secondary text and idle icons.
    required property color foregroundMuted
    required property color hint

    required property color pageBackground
    required property color topBarBackground
    required property color topBarForeground
    required property color card

    required property color fieldFill
    required property color fieldOutline
    required property color fieldFocusedOutline

    required property color divider

    // Plain rail colours of the toolkit; the app's own navigation rail keeps
    // its fixed light look in both themes.
    required property color railBackground
    required property color railIcon
    required property color railSelectedIcon

    required property color snackBarBackground
    required property color snackBarText
}
