pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// A badge page's title with the way back to where the learner came from.
Row {
    id: title

    required property string text
    required property AppRouter router

    spacing: 4

    ToolButton {
        objectName: "backButton"
        anchors.verticalCenter: parent.verticalCenter
        visible: title.router.canPop
        font.family: AppTheme.iconFontFamily
        font.pixelSize: 22
        text: "\ue5c4" // arrow_back
        Accessible.name: "返回"
        onClicked: title.router.pop()
    }
    Label {
        objectName: "scaffoldTitle"
        anchors.verticalCenter: parent.verticalCenter
        text: title.text
        textFormat: Text.PlainText
        font: AppTheme.titleLarge
        color: AppTheme.topBarForeground
    }
}
