pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// A page of one text from the service: a spinner while it loads (the
// destinations then stay where they are), a line when there is none, else
// its title in large bold type over its HTML.
AppScaffold {
    id: root

    property var router: null
    property bool loading: true
    property bool found: false
    property string heading
    property string html
    property bool hasContent: false
    // Resource addresses of the HTML made absolute by the service's rule.
    property bool resolveAddresses: false
    property string notFoundText
    property string emptyText

    signal linkActivated(string link)

    readonly property AppRouter activeRouter: root.router ? root.router : RouterProviders.appRouterProvider
    readonly property CurrentUserHolder currentUser: AuthProviders.currentUserProvider
    readonly property AsyncHolder userStats: root.mobile ? null : AuthProviders.userStatsProvider

    selectedIndex: 0
    user: root.currentUser.hasUser ? root.currentUser.user : null
    score: root.userStats && root.userStats.hasValue ? root.userStats.value : undefined

    onDestinationSelected: (index, location) => {
        if (!root.loading)
            root.activeRouter.go(location)
    }
    onSettingsRequested: root.activeRouter.push("/settings")
    onProfileRequested: root.activeRouter.push("/me")

    // The text scrolls by keys too, on the page on top.
    readonly property bool isTopPage: root.StackView.view ? root.StackView.status === StackView.Active : root.visible
    onIsTopPageChanged: if (root.isTopPage) scroller.forceActiveFocus()
    Component.onCompleted: scroller.forceActiveFocus()

    function scrollByKey(event) {
        const end = Math.max(0, scroller.contentHeight - scroller.height)
        const page = scroller.height * 0.9
        const targets = {
            [Qt.Key_PageDown]: scroller.contentY + page,
            [Qt.Key_PageUp]: scroller.contentY - page,
            [Qt.Key_Down]: scroller.contentY + 48,
            [Qt.Key_Up]: scroller.contentY - 48,
            [Qt.Key_Home]: 0,
            [Qt.Key_End]: end
        }
        if (event.modifiers !== Qt.NoModifier || !(event.key in targets))
            return
        scroller.cancelFlick()
        scroller.contentY = Math.max(0, Math.min(end, targets[event.key]))
        event.accepted = true
    }

    titleItem: BackTitle {
        text: root.title
        router: root.activeRouter
    }

    body: Item {
        LoadingIndicator {
            objectName: "detailLoading"
            anchors.centerIn: parent
            visible: root.loading
        }

        Label {
            objectName: "detailNotFound"
            anchors.centerIn: parent
            visible: !root.loading && !root.found
            text: root.notFoundText
            textFormat: Text.PlainText
        }

        Flickable {
            id: scroller
            objectName: "detailScroll"
            anchors.fill: parent
            visible: !root.loading && root.found
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: width
            contentHeight: column.height + 48
            ScrollBar.vertical: ScrollBar { objectName: "detailScrollBar" }
            Keys.onPressed: event => root.scrollByKey(event)

            Column {
                id: column
                x: (scroller.width - width) / 2
                y: 24
                width: Math.min(880, scroller.width - 48)
                spacing: 16

                TextEdit {
                    objectName: "detailTitle"
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    text: ServiceText.isolated(root.heading)
                    clip: true
                    font: AppTheme.displaySmall
                    color: AppTheme.foreground
                    selectionColor: AppTheme.secondary
                }
                HtmlBlocksView {
                    objectName: "detailContent"
                    width: parent.width
                    visible: root.hasContent
                    html: root.hasContent ? root.html : ""
                    resolveAddresses: root.resolveAddresses
                    onLinkActivated: link => root.linkActivated(link)
                }
                Label {
                    objectName: "detailEmpty"
                    visible: !root.hasContent
                    text: root.emptyText
                    textFormat: Text.PlainText
                    color: AppTheme.foregroundMuted
                }
            }
        }
    }
}
