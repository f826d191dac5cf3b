pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// "/notices/:id": the notice's title and its HTML exactly as sent; opening
// it does not mark it read.
AppScaffold {
    id: root
    objectName: "noticeDetailPage"

    required property int id
    property var router: null

    readonly property AppRouter activeRouter: root.router ? root.router : RouterProviders.appRouterProvider
    readonly property CurrentUserHolder currentUser: AuthProviders.currentUserProvider
    readonly property alias pageState: pageState

    title: "通知详情"
    selectedIndex: 0
    readonly property AsyncHolder userStats: root.mobile ? null : AuthProviders.userStatsProvider
    user: root.currentUser.hasUser ? root.currentUser.user : null
    score: root.userStats && root.userStats.hasValue ? root.userStats.value : undefined

    // While the notice loads the destinations stay where they are.
    onDestinationSelected: (index, location) => {
        if (pageState.kind !== NoticeDetailPageState.Loading)
            root.activeRouter.go(location)
    }
    onSettingsRequested: root.activeRouter.push("/settings")
    onProfileRequested: root.activeRouter.push("/me")

    NoticeDetailPageState {
        id: pageState
        noticeId: root.id
    }

    titleItem: BackTitle {
        text: root.title
        router: root.activeRouter
    }

    body: Item {
        LoadingIndicator {
            objectName: "noticeLoading"
            anchors.centerIn: parent
            visible: pageState.kind === NoticeDetailPageState.Loading
        }

        Label {
            objectName: "noticeNotFound"
            anchors.centerIn: parent
            visible: pageState.kind === NoticeDetailPageState.NotFound
            text: "未找到通知"
        }

        Flickable {
            id: scroller
            objectName: "noticeScroll"
            anchors.fill: parent
            visible: pageState.kind === NoticeDetailPageState.Loaded
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: width
            contentHeight: column.height + 48
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: column
                x: (scroller.width - width) / 2
                y: 24
                width: Math.min(880, scroller.width - 48)
                spacing: 16

                TextEdit {
                    objectName: "noticeTitle"
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    text: pageState.title
                    font: AppTheme.displaySmall
                    color: AppTheme.foreground
                    selectionColor: AppTheme.secondary
                }
                HtmlArticle {
                    objectName: "noticeContent"
                    width: parent.width
                    visible: pageState.hasContent
                    html: pageState.content
                    onLinkActivated: link => pageState.openLink(link)
                }
                Label {
                    objectName: "noticeEmpty"
                    visible: !pageState.hasContent
                    text: "无内容"
                    color: AppTheme.foregroundMuted
                }
            }
        }
    }
}
