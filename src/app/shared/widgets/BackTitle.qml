pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// A shell title with a back arrow while there is a screen to go back to.
Row {
    id: root

    required property string text
    required property AppRouter router

    spacing: 4

    ToolButton {
        objectName: "backButton"
        anchors.verticalCenter: parent.verticalCenter
        visible: root.router.canPop
        font.family: AppTheme.iconFontFamily
        font.pixelSize: 22
        text: "\ue5c4" // arrow_back
        Accessible.name: "返回"
        onClicked: root.router.pop()
    }
    Label {
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        font: AppTheme.titleLarge
        color: AppTheme.topBarForeground
    }
}
