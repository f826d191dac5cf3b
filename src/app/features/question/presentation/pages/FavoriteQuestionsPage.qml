pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// "/me/favorites": the learner's favourite questions, a further page loaded
// when the learner scrolls down to within 120 px of the end; pulling down
// loads them again. The list lives only while the page does.
MainScaffold {
    id: root
    objectName: "favoriteQuestionsPage"

    title: "我的收藏"
    selectedIndex: 4

    readonly property FavoriteQuestionsNotifier favorites: pageState.favorites
    readonly property AppRouter activeRouter: root.navigator()

    FavoriteQuestionsPageState {
        id: pageState
    }

    function onScroll() {
        if (list.contentY >= list.originY + list.contentHeight + list.bottomMargin - list.height - 120)
            root.favorites.loadMore()
    }

    function open(questionId: double) {
        if (questionId > 0)
            root.activeRouter.push(RouteNames.questionDetail(questionId, null))
    }

    titleItem: BackTitle {
        text: root.title
        router: root.activeRouter
    }

    body: Item {
        LoadingIndicator {
            objectName: "favoritesLoading"
            anchors.centerIn: parent
            visible: root.favorites.kind === LoadKind.Initial
                     || root.favorites.kind === LoadKind.Loading
        }

        Column {
            objectName: "favoritesError"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: root.favorites.kind === LoadKind.Error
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
                text: root.favorites.message
                color: AppTheme.foreground
            }
            Button {
                objectName: "retryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "重试"
                onClicked: root.favorites.load()
            }
        }

        Column {
            objectName: "favoritesEmpty"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: root.favorites.kind === LoadKind.Loaded && root.favorites.count === 0
            spacing: 12
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                icon: "\ue87e" // favorite_border
                outlined: true
                size: 64
                color: AppTheme.hint
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "还没有收藏题目"
                font: AppTheme.titleMedium
                color: AppTheme.foreground
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "去题目页点击收藏后会显示在这里"
                font: AppTheme.bodyMedium
                color: AppTheme.foregroundMuted
            }
            Button {
                objectName: "browseSetsButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "去题表看看"
                onClicked: root.activeRouter.push("/qsets")
            }
        }

        ListView {
            id: list
            objectName: "favoritesList"
            anchors.fill: parent
            visible: root.favorites.kind === LoadKind.Loaded && root.favorites.count > 0
            clip: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            model: root.favorites.model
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
                    root.favorites.load()
                }
            }

            delegate: Column {
                id: row
                required property int index
                required property double questionId
                required property string title
                required property string summary
                required property string thumbnail
                required property string dateText

                width: ListView.view.width

                AppDivider {
                    width: parent.width
                    visible: row.index > 0
                }
                FavoriteQuestionTile {
                    objectName: "favoriteTile" + row.index
                    width: parent.width
                    questionId: row.questionId
                    title: row.title
                    summary: row.summary
                    thumbnail: row.thumbnail
                    dateText: row.dateText
                    onClicked: root.open(row.questionId)
                }
            }

            Item {
                id: footer
                objectName: "favoritesFooter"
                parent: list.contentItem
                y: list.originY + list.contentHeight
                width: list.width
                height: 56
                BusyIndicator {
                    objectName: "loadMoreSpinner"
                    anchors.centerIn: parent
                    visible: root.favorites.isLoadingMore
                    running: visible
                }
                Label {
                    objectName: "noMore"
                    anchors.centerIn: parent
                    visible: !root.favorites.isLoadingMore && !root.favorites.hasMore
                    text: "没有更多收藏了"
                    color: AppTheme.idleGrey
                }
            }
        }
    }
}
