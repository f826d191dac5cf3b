pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// "/store/orders": the first ten orders, pulled down to load again.
MainScaffold {
    id: root
    objectName: "storeOrdersPage"

    readonly property alias pageState: pageState
    readonly property AppRouter activeRouter: root.router ? root.router : RouterProviders.appRouterProvider

    title: "我的订单"
    selectedIndex: 4

    StoreOrdersPageState {
        id: pageState
    }

    Component.onCompleted: pageState.loadOrders()

    titleItem: BackTitle {
        text: root.title
        router: root.activeRouter
    }

    body: ContentArea {
        maxWidth: 1100

        Item {
            id: content

            readonly property bool failed: !pageState.loading && pageState.error !== ""
            readonly property bool empty: !pageState.loading && !content.failed && pageState.orderCount === 0

            LoadingIndicator {
                objectName: "ordersLoading"
                anchors.centerIn: parent
                visible: pageState.loading
            }
            Label {
                objectName: "ordersMessage"
                anchors.centerIn: parent
                width: Math.min(parent.width, 420)
                visible: content.failed || content.empty
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: content.failed ? pageState.error : "还没有商城订单"
                font: AppTheme.bodyLarge
                color: AppTheme.foreground
            }

            ListView {
                id: list
                objectName: "ordersList"
                anchors.fill: parent
                visible: !pageState.loading && !content.failed && !content.empty
                clip: true
                spacing: 16
                boundsBehavior: Flickable.DragAndOvershootBounds
                model: pageState.orders
                ScrollBar.vertical: ScrollBar {}

                // Pulled down past 72 px and let go: load again.
                property bool refreshArmed: false
                onContentYChanged: {
                    if (list.contentY < list.originY - 72 && list.dragging)
                        list.refreshArmed = true
                }
                onDraggingChanged: {
                    if (!list.dragging && list.refreshArmed) {
                        list.refreshArmed = false
                        pageState.loadOrders()
                    }
                }

                delegate: OrderCard {
                    width: list.width
                    onTapped: root.activeRouter.push(RouteNames.storeOrderDetail(orderId))
                }
            }
        }
    }
}
