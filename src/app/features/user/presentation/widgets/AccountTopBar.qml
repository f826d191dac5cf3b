pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The top bar of a page pushed from the profile hub: back, a centred title
// and the page's actions.
AppTopBar {
    id: bar

    property string centredTitle

    signal backRequested()

    leading: ToolButton {
        objectName: "backButton"
        font.family: AppTheme.iconFontFamily
        font.pixelSize: 22
        text: UserIcons.arrowBack
        Accessible.name: "返回"
        onClicked: bar.backRequested()
    }

    // Centred on the whole bar, not on the room between back and the
    // actions, which the back button pushes off centre.
    Label {
        objectName: "pageTitle"
        parent: bar
        anchors.centerIn: parent
        width: Math.max(0, bar.width - 2 * Math.max(64, bar.actionsHost.width + 16))
        text: bar.centredTitle
        textFormat: Text.PlainText
        font: AppTheme.titleLarge
        color: AppTheme.topBarForeground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
