pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// "/store": search, the category chips and the product grid, which loads the
// next page near its end and refreshes when pulled down.
MainScaffold {
    id: root
    objectName: "storePage"

    readonly property alias pageState: pageState
    readonly property AppRouter activeRouter: root.router ? root.router : RouterProviders.appRouterProvider
    readonly property int columns: root.mobile ? 2 : 4
    readonly property real cellRatio: root.mobile ? 0.72 : 0.78

    title: "商城"
    selectedIndex: 4

    function submitSearch(text: string) {
        pageState.submitSearch(text)
    }

    function selectCategory(categoryId: var) {
        if (pageState.selectCategory(categoryId))
            searchBar.text = ""
    }

    // Near the end of the grid (240 px) asks for the next page; the state
    // ignores it while one loads or when none is left.
    function onScroll() {
        if (grid.contentY >= grid.contentHeight - grid.height + grid.originY - 240)
            pageState.loadMore()
    }

    function openProduct(id: double) {
        root.activeRouter.push(RouteNames.storeProductDetail(id))
    }

    StorePageState {
        id: pageState
    }

    Component.onCompleted: pageState.loadInitial()

    titleItem: BackTitle {
        text: root.title
        router: root.activeRouter
    }

    component StoreAction: ToolButton {
        id: action
        property string glyph
        objectName: "storeAction"
        font.family: AppTheme.iconFontFamily
        font.pixelSize: 22
        display: AbstractButton.IconOnly
        Accessible.name: action.text
        PlainToolTip {
            visible: action.hovered
            text: action.text
        }
        contentItem: Row {
            spacing: 4
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                icon: action.glyph
                size: 22
                color: AppTheme.topBarForeground
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                visible: !root.mobile
                text: action.text
                textFormat: Text.PlainText
                font: AppTheme.labelLarge
                color: AppTheme.topBarForeground
            }
        }
    }

    actions: [
        StoreAction {
            objectName: "addressesAction"
            text: "收货地址"
            glyph: "\ue0c8" // location_on
            onClicked: root.activeRouter.push("/store/addresses")
        },
        StoreAction {
            objectName: "ordersAction"
            text: "我的订单"
            glyph: "\uef6e" // receipt_long
            onClicked: root.activeRouter.push("/store/orders")
        },
        StoreAction {
            objectName: "cartAction"
            text: "购物车"
            glyph: "\ue8cc" // shopping_cart
            onClicked: root.activeRouter.push("/store/cart")
        }
    ]

    body: ContentArea {
        maxWidth: 1480

        Item {
            id: content

            StoreSearchBar {
                id: searchBar
                width: parent.width
                onSubmitted: text => root.submitSearch(text)
            }

            // The categories are few: one row of chips that scrolls sideways.
            Flickable {
                id: chipRow
                objectName: "categoryChips"
                anchors.top: searchBar.bottom
                anchors.topMargin: 12
                width: parent.width
                height: 42
                contentWidth: chips.width
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Row {
                    id: chips
                    height: parent.height
                    spacing: 8

                    CategoryChip {
                        objectName: "categoryChipAll"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "全部商品"
                        selected: pageState.selectedCategory === null && pageState.keyword === ""
                        onClicked: root.selectCategory(null)
                    }
                    Repeater {
                        model: pageState.categories
                        delegate: CategoryChip {
                            required property var modelData
                            objectName: "categoryChip" + modelData.id
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.title
                            selected: pageState.selectedCategory === modelData.id
                            onClicked: root.selectCategory(modelData.id)
                        }
                    }
                }
            }

            Item {
                id: main
                anchors.top: chipRow.bottom
                anchors.topMargin: 12
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom

                readonly property bool failed: !pageState.loading && pageState.error !== ""
                readonly property bool empty: !pageState.loading && !main.failed && pageState.productCount === 0

                LoadingIndicator {
                    objectName: "storeLoading"
                    anchors.centerIn: parent
                    visible: pageState.loading
                }

                GridView {
                    id: grid
                    objectName: "storeGrid"
                    // 24 px between cells: each cell carries the gap at its
                    // right and bottom, the last column's reaching past the edge.
                    width: parent.width + 24
                    height: parent.height
                    visible: !pageState.loading
                    clip: true
                    cellWidth: width / root.columns
                    cellHeight: (cellWidth - 24) / root.cellRatio + 24
                    boundsBehavior: Flickable.DragAndOvershootBounds
                    // A failed reload keeps the old rows in the model: not shown under the error.
                    model: main.failed ? null : pageState.products
                    ScrollBar.vertical: ScrollBar {}

                    StoreStateView {
                        objectName: "storeLoadError"
                        // In the grid, so the empty and failed views pull to reload too.
                        x: (grid.width - 24 - width) / 2
                        y: (grid.height - height) / 2
                        width: Math.min(grid.width - 24, 420)
                        visible: main.failed
                        icon: "\ue8d1" // store
                        text: pageState.error
                        actionText: "重试"
                        onActionTriggered: pageState.loadInitial()
                    }

                    StoreStateView {
                        objectName: "storeEmptyState"
                        x: (grid.width - 24 - width) / 2
                        y: (grid.height - height) / 2
                        width: Math.min(grid.width - 24, 420)
                        visible: main.empty
                        icon: "\uf1cc" // shopping_bag
                        text: "暂无商品"
                        detail: "可以换个关键词或分类再试试"
                    }

                    property bool refreshArmed: false
                    property real lastContentY: 0

                    onContentYChanged: {
                        if (grid.contentY < grid.originY - 72 && grid.dragging)
                            grid.refreshArmed = true
                        const down = grid.contentY > grid.lastContentY
                        grid.lastContentY = grid.contentY
                        if (down)
                            root.onScroll()
                    }
                    onDraggingChanged: {
                        if (!grid.dragging && grid.refreshArmed) {
                            grid.refreshArmed = false
                            pageState.loadInitial()
                        }
                    }

                    delegate: Item {
                        id: cell
                        required property double productId
                        required property string title
                        required property string imageUrl
                        required property string priceText
                        required property string originalPriceText
                        required property string statsText
                        required property bool busy

                        width: grid.cellWidth
                        height: grid.cellHeight

                        ProductCard {
                            objectName: "productCard" + cell.productId
                            visible: !cell.busy
                            width: parent.width - 24
                            height: parent.height - 24
                            title: cell.title
                            imageUrl: cell.imageUrl
                            priceText: cell.priceText
                            originalPriceText: cell.originalPriceText
                            statsText: cell.statsText
                            onClicked: root.openProduct(cell.productId)
                        }
                        BusyIndicator {
                            objectName: cell.busy ? "loadMoreCell" : ""
                            visible: cell.busy
                            running: cell.busy
                            x: (parent.width - 24 - width) / 2
                            y: (parent.height - 24 - height) / 2
                        }
                    }
                }
            }
        }
    }
}
