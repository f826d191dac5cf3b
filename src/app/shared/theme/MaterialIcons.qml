pragma Singleton
import QtQuick

// Code points of the Material icon font used by the shared controls. The
// font carries filled shapes; outlined ones exist only for a few icons.
QtObject {
    readonly property string home: "\ue88a"
    readonly property string school: "\ue80c"
    readonly property string accountTree: "\ue97a"
    readonly property string workspacePremium: "\ue7af"
    readonly property string person: "\ue7fd"
    readonly property string personOutline: "\ue7ff"
    readonly property string settings: "\ue8b8"
    readonly property string chevronLeft: "\ue5cb"
    readonly property string notificationsNone: "\ue7f5"
    readonly property string lock: "\ue897"
    readonly property string visibility: "\ue8f4"
    readonly property string visibilityOff: "\ue8f5"
    readonly property string smartphone: "\ue32c"
    readonly property string email: "\ue0be"
    readonly property string badge: "\uea67"
    readonly property string chevronRight: "\ue5cc"
    readonly property string arrowBack: "\ue5c4"
    readonly property string refresh: "\ue5d5"
    readonly property string logout: "\ue9ba"
    readonly property string brokenImage: "\ue3ad"
}
