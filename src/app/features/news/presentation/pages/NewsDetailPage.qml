pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// "/news/:id": the article's title and its HTML, text selectable, pictures
// loaded on their own, web links opened in the browser.
AppScaffold {
    id: root
    objectName: "newsDetailPage"

    required property int id
    property var router: null

    readonly property AppRouter activeRouter: root.router ? root.router : RouterProviders.appRouterProvider
    readonly property CurrentUserHolder currentUser: AuthProviders.currentUserProvider
    readonly property alias pageState: pageState

    title: "文章详情"
    selectedIndex: 0
    readonly property AsyncHolder userStats: root.mobile ? null : AuthProviders.userStatsProvider
    user: root.currentUser.hasUser ? root.currentUser.user : null
    score: root.userStats && root.userStats.hasValue ? root.userStats.value : undefined

    // While the article loads the destinations stay where they are.
    onDestinationSelected: (index, location) => {
        if (pageState.kind !== NewsDetailPageState.Loading)
            root.activeRouter.go(location)
    }
    onSettingsRequested: root.activeRouter.push("/settings")
    onProfileRequested: root.activeRouter.push("/me")

    NewsDetailPageState {
        id: pageState
        articleId: root.id
    }

    titleItem: BackTitle {
        text: root.title
        router: root.activeRouter
    }

    body: Item {
        LoadingIndicator {
            objectName: "articleLoading"
            anchors.centerIn: parent
            visible: pageState.kind === NewsDetailPageState.Loading
        }

        Label {
            objectName: "articleNotFound"
            anchors.centerIn: parent
            visible: pageState.kind === NewsDetailPageState.NotFound
            text: "未找到文章"
        }

        Flickable {
            id: scroller
            objectName: "articleScroll"
            anchors.fill: parent
            visible: pageState.kind === NewsDetailPageState.Loaded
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
                    objectName: "articleTitle"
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
                    objectName: "articleContent"
                    width: parent.width
                    visible: pageState.hasContent
                    html: pageState.content
                    onLinkActivated: link => pageState.openLink(link)
                }
                Label {
                    objectName: "articleEmpty"
                    visible: !pageState.hasContent
                    text: "暂无内容"
                    color: AppTheme.foregroundMuted
                }
            }
        }
    }
}
