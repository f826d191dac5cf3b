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

    BackButton {
        anchors.verticalCenter: parent.verticalCenter
        router: root.router
    }
    Label {
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        font: AppTheme.titleLarge
        color: AppTheme.topBarForeground
    }
}
