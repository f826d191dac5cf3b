pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// A section's heading with its "查看全部" button at the right end.
Item {
    id: header

    required property string title
    property string buttonName: "seeAllButton"

    signal seeAll()

    implicitHeight: Math.max(heading.implicitHeight, button.implicitHeight)

    Label {
        id: heading
        anchors.verticalCenter: parent.verticalCenter
        text: header.title
        textFormat: Text.PlainText
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.titleLarge.pixelSize
        font.bold: true
        color: AppTheme.foreground
    }

    Button {
        id: button
        objectName: header.buttonName
        flat: true
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: AppLocalizations.seeAll
        font: AppTheme.labelLarge
        onClicked: header.seeAll()
    }
}
