import QtQuick
import Morvane

// What a modal dialog lays over the page, as `Overlay.modal: Scrim {}`: a
// dimming in both themes, where the style's own lightens a dark page.
Rectangle {
    color: AppTheme.scrim
    Behavior on opacity { NumberAnimation { duration: 150 } }
}
