pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The top bar of the family's plain pages: back at the left, the title centred.
ToolBar {
    id: bar

    property string title

    signal backRequested()

    implicitHeight: 56
    background: Rectangle {
        color: AppTheme.topBarBackground
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: AppTheme.divider
        }
    }

    ToolButton {
        objectName: "backButton"
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        font.family: AppTheme.iconFontFamily
        font.pixelSize: 22
        text: "\ue5c4" // arrow_back
        Accessible.name: "返回"
        onClicked: bar.backRequested()
    }

    Label {
        objectName: "topBarTitle"
        anchors.centerIn: parent
        text: bar.title
        textFormat: Text.PlainText
        font: AppTheme.titleLarge
        color: AppTheme.topBarForeground
    }
}
