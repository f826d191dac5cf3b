pragma Singleton
import QtQuick

// Code points of the Material icon font used by the account pages.
QtObject {
    readonly property string edit: "\ue3c9"
    readonly property string lockOutline: "\ue899"
    readonly property string lock: "\ue897"
    readonly property string lockClock: "\uef57"
    readonly property string storefront: "\uea12"
    readonly property string shoppingCart: "\ue8cc"
    readonly property string receiptLong: "\uef6e"
    readonly property string locationOn: "\ue0c8"
    readonly property string family: "\uf1a2"
    readonly property string trophy: "\uea23"
    readonly property string bookmarkBorder: "\ue867"
    readonly property string bell: "\ue7f4"
    readonly property string feedback: "\ue87f"
    readonly property string settings: "\ue8b8"
    readonly property string chevronRight: "\ue5cc"
    readonly property string star: "\ue838"
    readonly property string diamond: "\uead5"
    readonly property string person: "\ue7fd"
    readonly property string personOutline: "\ue7ff"
    readonly property string camera: "\ue412"
    readonly property string note: "\ue26c"
    readonly property string info: "\ue88e"
    readonly property string lightbulb: "\ue0f0"
    readonly property string visibility: "\ue8f4"
    readonly property string visibilityOff: "\ue8f5"
    readonly property string arrowBack: "\ue5c4"
}
