pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// A modal dialog of the app: over the scrim, centred in the window, closed
// by Escape or a tap outside. It takes the keyboard as it opens, at
// `initialFocus`: its first field, or its safe button when it has none, so
// what is typed at once lands in it and a stray Enter or Space confirms
// nothing.
Dialog {
    id: dialog

    property Item initialFocus: null

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    Overlay.modal: Scrim {}
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    focus: true

    onAboutToShow: {
        if (dialog.initialFocus)
            dialog.initialFocus.forceActiveFocus(Qt.TabFocusReason)
    }
}
