pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The frame of every main screen. Narrow windows get a top bar and a bottom
// bar; wider ones the navigation rail, a 1-px divider and a 64-px header.
// Only the rail keeps its light look in the dark theme; the header follows
// the theme so that the screen's actions stay visible on it.
// The screen wires navigation: `destinationSelected` replaces the whole
// stack with `location`, `settingsRequested` pushes "/settings" and
// `profileRequested` pushes "/me".
Item {
    id: scaffold

    property Item body: null
    property string title
    // Replaces the title text when set.
    property Item titleItem: null
    property list<Item> actions
    property Item floatingActionButton: null
    property int selectedIndex: 0
    // The plain title gets a back arrow while this is true; the screen goes
    // back on `backRequested`.
    property bool canGoBack: false
    // The signed-in user ({ nickname, avatarUrl, vipLevel }) or null.
    property var user: null
    // The loaded statistics' score; undefined or null shows "--".
    property var score

    signal destinationSelected(int index, string location)
    signal settingsRequested()
    signal profileRequested()
    signal backRequested()

    // Classified on the scaffold's own width, which is the window's.
    readonly property int deviceType: Responsive.deviceType(width)
    readonly property bool mobile: deviceType === Responsive.Mobile
    readonly property bool desktop: deviceType === Responsive.Desktop
    readonly property AppNavigationRail navigationRail: scaffold.mobile ? null : rail

    // Goes on only for a real destination; the selected one too, which
    // resets its stack.
    function selectDestination(index: int) {
        const location = AppDrawer.locationFor(index)
        if (location !== "")
            scaffold.destinationSelected(index, location)
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.pageBackground
    }

    // Hidden rather than destroyed on narrow windows; it opens afresh each
    // time the wide layout comes back.
    AppNavigationRail {
        id: rail
        objectName: "navigationRail"
        visible: !scaffold.mobile
        height: scaffold.height
        width: implicitWidth
        selectedIndex: scaffold.selectedIndex
        desktop: scaffold.desktop
        user: scaffold.user
        score: scaffold.score
        onDestinationSelected: index => scaffold.selectDestination(index)
        onSettingsRequested: scaffold.settingsRequested()
        onProfileRequested: scaffold.profileRequested()
    }

    Rectangle {
        id: railDivider
        visible: !scaffold.mobile
        x: rail.width
        width: 1
        height: scaffold.height
        color: AppTheme.divider
    }

    // The header and the body are laid out once, at the width they have
    // beside the rail at rest: while the rail opens or closes they slide
    // along with it, instead of being laid out again at every width the
    // rail passes through.
    Rectangle {
        id: header
        objectName: "pageHeader"
        visible: !scaffold.mobile
        x: railDivider.x + railDivider.width
        width: scaffold.width - rail.targetWidth - railDivider.width
        height: 64
        color: AppTheme.topBarBackground

        Item {
            id: headerTitleHost
            anchors.left: parent.left
            anchors.right: headerActionsHost.left
            anchors.leftMargin: 24
            anchors.rightMargin: 8
            anchors.top: parent.top
            anchors.bottom: headerLine.top
        }

        Row {
            id: headerActionsHost
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
        }

        Rectangle {
            id: headerLine
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: AppTheme.divider
        }
    }

    AppTopBar {
        id: topBar
        objectName: "topBar"
        visible: scaffold.mobile
        width: scaffold.width
    }

    // One title and one row of actions, moved between the two bars.
    Item {
        id: titleSlot
        parent: scaffold.mobile ? topBar.titleHost : headerTitleHost
        anchors.fill: parent

        Row {
            anchors.fill: parent
            visible: scaffold.titleItem === null
            spacing: 4

            ToolButton {
                id: scaffoldBack
                objectName: "scaffoldBackButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: scaffold.canGoBack
                font.family: AppTheme.iconFontFamily
                font.pixelSize: 22
                text: MaterialIcons.arrowBack
                Accessible.name: "返回"
                onClicked: scaffold.backRequested()
            }
            Label {
                objectName: "scaffoldTitle"
                width: parent.width - (scaffoldBack.visible ? scaffoldBack.width + parent.spacing : 0)
                height: parent.height
                text: scaffold.title
                textFormat: Text.PlainText
                font: AppTheme.titleLarge
                color: AppTheme.topBarForeground
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
        }

        Control {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            visible: scaffold.titleItem !== null
            contentItem: scaffold.titleItem
        }
    }

    Row {
        id: actionsRow
        objectName: "scaffoldActions"
        parent: scaffold.mobile ? topBar.actionsHost : headerActionsHost
        spacing: 4
    }

    function placeActions() {
        for (let i = 0; i < scaffold.actions.length; ++i) {
            if (scaffold.actions[i])
                scaffold.actions[i].parent = actionsRow
        }
    }

    onActionsChanged: scaffold.placeActions()
    Component.onCompleted: scaffold.placeActions()

    Control {
        id: bodyArea
        objectName: "scaffoldBody"
        x: scaffold.mobile ? 0 : header.x
        width: scaffold.mobile ? scaffold.width : header.width
        anchors.top: scaffold.mobile ? topBar.bottom : header.bottom
        anchors.bottom: scaffold.mobile ? bottomBar.top : scaffold.bottom
        padding: 0
        contentItem: scaffold.body
    }

    Control {
        objectName: "floatingButtonHost"
        anchors.right: bodyArea.right
        anchors.bottom: bodyArea.bottom
        anchors.margins: 16
        visible: scaffold.floatingActionButton !== null
        contentItem: scaffold.floatingActionButton
    }

    AppBottomBar {
        id: bottomBar
        objectName: "bottomBar"
        visible: scaffold.mobile
        anchors.bottom: scaffold.bottom
        width: scaffold.width
        height: scaffold.mobile ? implicitHeight : 0
        selectedIndex: scaffold.selectedIndex
        onDestinationSelected: index => scaffold.selectDestination(index)
    }
}
