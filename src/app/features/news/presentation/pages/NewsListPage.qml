pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// "/news": the service's articles, a further page loaded when the learner
// scrolls down to within 120 px of the end; pulling down reloads page 1.
MainScaffold {
    id: root
    objectName: "newsListPage"

    title: "公告"
    selectedIndex: 0

    readonly property NewsNotifier news: NewsProviders.newsProvider
    readonly property AppRouter activeRouter: root.navigator()

    function onScroll() {
        if (list.contentY >= list.originY + list.contentHeight + list.bottomMargin - list.height - 120)
            root.news.loadMore()
    }

    function open(id: double) {
        root.activeRouter.push(RouteNames.newsDetail(id))
    }

    HolderWatch {
        holder: root.news
        active: root.visible
    }

    titleItem: BackTitle {
        text: root.title
        router: root.activeRouter
    }

    body: Item {
        LoadingIndicator {
            objectName: "newsLoading"
            anchors.centerIn: parent
            visible: root.news.kind === LoadKind.Initial || root.news.kind === LoadKind.Loading
        }

        Column {
            objectName: "newsError"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: root.news.kind === LoadKind.Error
            spacing: 12
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                icon: "\ue000" // error
                size: 64
                color: AppTheme.errorRed
            }
            Label {
                objectName: "errorMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: root.news.message
            }
            Button {
                objectName: "retryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "重试"
                onClicked: root.news.load()
            }
        }

        ListView {
            id: list
            objectName: "newsList"
            anchors.fill: parent
            visible: root.news.kind === LoadKind.Loaded
            clip: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            model: root.news.model
            // Room for the footer, which sits below the rows (a ListView
            // footer of a bound file cannot be built in Qt 6.4).
            bottomMargin: footer.height
            ScrollBar.vertical: ScrollBar {}

            property bool refreshArmed: false
            property real lastContentY: 0

            // Only a move down counts: the view moves up by itself when its
            // content shrinks.
            onContentYChanged: {
                if (list.contentY < list.originY - 72 && list.dragging)
                    list.refreshArmed = true
                const down = list.contentY > list.lastContentY
                list.lastContentY = list.contentY
                if (down)
                    root.onScroll()
            }
            onDraggingChanged: {
                if (!list.dragging && list.refreshArmed) {
                    list.refreshArmed = false
                    root.news.load()
                }
            }

            delegate: Column {
                id: row
                required property int index
                required property double newsId
                required property string title
                required property string summary
                required property bool hasSummary

                width: ListView.view.width

                AppDivider {
                    width: parent.width
                    visible: row.index > 0
                }
                NewsTile {
                    objectName: "newsTile" + row.newsId
                    width: parent.width
                    newsId: row.newsId
                    title: row.title
                    summary: row.summary
                    hasSummary: row.hasSummary
                    onClicked: root.open(row.newsId)
                }
            }

            Item {
                id: footer
                objectName: "newsFooter"
                parent: list.contentItem
                y: list.originY + list.contentHeight
                width: list.width
                height: 56
                BusyIndicator {
                    objectName: "loadMoreSpinner"
                    anchors.centerIn: parent
                    visible: root.news.isLoadingMore
                    running: visible
                }
                Label {
                    objectName: "noMore"
                    anchors.centerIn: parent
                    visible: !root.news.isLoadingMore && !root.news.hasMore && root.news.count > 0
                    text: "没有更多了"
                    color: AppTheme.idleGrey
                }
            }
        }
    }
}
