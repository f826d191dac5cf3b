import QtQuick
import QtQuick.Controls
import Morvane

// The top bar's back arrow, shown while there is a screen to go back to.
ToolButton {
    id: root

    required property AppRouter router

    objectName: "backButton"
    // No router for a moment while a page is taken down.
    visible: !!root.router && root.router.canPop
    font.family: AppTheme.iconFontFamily
    font.pixelSize: 22
    text: "\ue5c4" // arrow_back
    Accessible.name: "返回"
    onClicked: root.router.pop()
}
