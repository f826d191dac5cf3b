pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// A multi-line text field in which Tab and Shift+Tab move on to the next
// and the previous control, as in every one-line field, instead of typing
// a tab.
TextArea {
    id: field

    Keys.onTabPressed: event => field.moveFocus(event, true)
    Keys.onBacktabPressed: event => field.moveFocus(event, false)

    function moveFocus(event: KeyEvent, forward: bool) {
        const next = field.nextItemInFocusChain(forward)
        if (next && next !== field)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
        event.accepted = true
    }
}
