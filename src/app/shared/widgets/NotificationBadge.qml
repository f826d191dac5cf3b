pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The bell with an unread count.
Item {
    id: root

    property int count: 0
    readonly property string countText: count >= 100 ? "99+" : String(count)

    signal pressed()

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    ToolButton {
        id: button
        objectName: "notificationButton"
        anchors.fill: parent
        contentItem: AppIcon {
            icon: MaterialIcons.notificationsNone
            color: AppTheme.foreground
        }
        onClicked: root.pressed()
    }

    Rectangle {
        id: badge
        objectName: "notificationCount"
        visible: root.count > 0
        x: button.width / 2 + 2
        y: button.height / 2 - 16
        width: Math.max(height, countLabel.implicitWidth + 8)
        height: countLabel.implicitHeight + 2
        radius: height / 2
        color: AppTheme.errorRed

        Text {
            id: countLabel
            anchors.centerIn: parent
            text: root.countText
            textFormat: Text.PlainText
            color: AppTheme.onColor
            font.family: AppTheme.fontFamily
            font.pixelSize: 10
            font.bold: true
        }
    }
}
