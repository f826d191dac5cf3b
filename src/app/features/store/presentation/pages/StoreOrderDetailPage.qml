pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// "/store/orders/<id>": the order's state, delivery and lines, and what the
// state allows: pay, the buyer message, confirm receipt and cancel.
MainScaffold {
    id: root
    objectName: "storeOrderDetailPage"

    required property double id

    readonly property alias pageState: pageState
    readonly property AppRouter activeRouter: root.router ? root.router : RouterProviders.appRouterProvider

    title: "订单详情"
    selectedIndex: 4
    navigationEnabled: pageState.phase !== LoadKind.Loading

    StoreOrderDetailPageState {
        id: pageState
        orderId: root.id
    }

    Component.onCompleted: pageState.reload()

    titleItem: BackTitle {
        text: root.title
        router: root.activeRouter
    }

    PaymentStatusDialog {
        host: pageState.paymentFlow
    }

    OrderMessageDialog {
        id: messageDialog
        initialText: pageState.buyerMessage
        onSaved: text => pageState.saveMessage(text)
    }

    // Filled when highlighted (pay), otherwise outlined in the primary colour.
    component OrderAction: Button {
        id: action
        property string glyph
        background: Rectangle {
            implicitHeight: 40
            radius: AppRadius.medium
            color: action.highlighted ? (action.enabled ? AppTheme.primary : Qt.alpha(AppTheme.foreground, 0.12))
                 : action.down ? Qt.alpha(AppTheme.primary, 0.12)
                 : action.hovered ? Qt.alpha(AppTheme.primary, 0.06) : "transparent"
            border.width: action.highlighted ? 0 : 1
            border.color: AppTheme.primary
        }
        contentItem: Row {
            spacing: 6
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                icon: action.glyph
                size: 18
                color: action.highlighted ? AppTheme.onColor : AppTheme.primary
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: action.text
                textFormat: Text.PlainText
                font: AppTheme.labelLarge
                color: action.highlighted ? AppTheme.onColor : AppTheme.primary
            }
        }
    }

    body: ContentArea {
        maxWidth: 1040

        Item {
            LoadingIndicator {
                objectName: "orderLoading"
                anchors.centerIn: parent
                visible: pageState.phase === LoadKind.Loading
            }
            Label {
                objectName: "orderError"
                anchors.centerIn: parent
                width: Math.min(parent.width, 420)
                visible: pageState.phase === LoadKind.Error
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: pageState.error
                font: AppTheme.bodyLarge
                color: AppTheme.foreground
            }

            Flickable {
                id: scroller
                objectName: "orderContent"
                anchors.fill: parent
                visible: pageState.phase === LoadKind.Loaded
                contentHeight: column.implicitHeight
                clip: true
                ScrollBar.vertical: ScrollBar {}

                ColumnLayout {
                    id: column
                    width: scroller.width
                    spacing: 16

                    // OrderInfoCard
                    AppCard {
                        objectName: "orderInfoCard"
                        Layout.fillWidth: true
                        ColumnLayout {
                            anchors.fill: parent
                            spacing: 6
                            RowLayout {
                                Layout.fillWidth: true
                                Label {
                                    Layout.fillWidth: true
                                    text: ServiceText.isolated(pageState.title)
                                    clip: true
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font: AppTheme.headlineSmall
                                    color: AppTheme.foreground
                                }
                                StatusPill {
                                    objectName: "orderStatusPill"
                                    text: pageState.statusText
                                    orderState: pageState.orderState
                                }
                            }
                            Label {
                                text: pageState.nsText
                                textFormat: Text.PlainText
                                font: AppTheme.bodyMedium
                                color: AppTheme.foregroundMuted
                            }
                            Label {
                                objectName: "orderPayStatus"
                                text: pageState.payStatusText
                                textFormat: Text.PlainText
                                font: AppTheme.bodyMedium
                                color: AppTheme.foreground
                            }
                            Label {
                                objectName: "orderDeliveryStatus"
                                text: pageState.deliveryStatusText
                                textFormat: Text.PlainText
                                font: AppTheme.bodyMedium
                                color: AppTheme.foreground
                            }
                            Label {
                                objectName: "orderBuyerMessage"
                                Layout.fillWidth: true
                                visible: pageState.buyerMessage !== ""
                                text: "留言：" + pageState.buyerMessage
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: AppTheme.bodyMedium
                                color: AppTheme.foreground
                            }
                            Label {
                                objectName: "orderAmount"
                                text: pageState.amountText
                                textFormat: Text.PlainText
                                font: AppTheme.headlineSmall
                                color: AppTheme.foreground
                            }
                        }
                    }

                    // OrderAddressCard
                    AppCard {
                        objectName: "orderAddressCard"
                        Layout.fillWidth: true
                        visible: pageState.hasAddress
                        ColumnLayout {
                            anchors.fill: parent
                            spacing: 4
                            Label {
                                text: "收货信息"
                                font: AppTheme.titleMedium
                                color: AppTheme.foreground
                            }
                            Label {
                                text: pageState.addressContact
                                textFormat: Text.PlainText
                                font: AppTheme.bodyMedium
                                color: AppTheme.foreground
                            }
                            Label {
                                Layout.fillWidth: true
                                text: pageState.addressText
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: AppTheme.bodyMedium
                                color: AppTheme.foregroundMuted
                            }
                        }
                    }

                    // OrderItemTile, one per line. A positioner, not the layout:
                    // the layout keeps stale items when the repeater's rows go.
                    Column {
                        id: tiles
                        Layout.fillWidth: true
                        spacing: 16
                        Repeater {
                            model: pageState.items
                            delegate: AppCard {
                                id: tile
                                required property string title
                                required property string thumbnail
                                required property string spec
                                required property string countText
                                required property string payText
                                objectName: "orderItemTile"
                                width: tiles.width
                                RowLayout {
                                    anchors.fill: parent
                                    spacing: 12
                                    StoreThumbnail {
                                        source: tile.thumbnail
                                        size: 88
                                    }
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: 4
                                        Label {
                                            Layout.fillWidth: true
                                            text: ServiceText.isolated(tile.title)
                                            clip: true
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            font.family: AppTheme.fontFamily
                                            font.pixelSize: 15
                                            font.bold: true
                                            color: AppTheme.foreground
                                        }
                                        Label {
                                            visible: tile.spec !== ""
                                            text: tile.spec
                                            textFormat: Text.PlainText
                                            font: AppTheme.bodySmall
                                            color: AppTheme.foregroundMuted
                                        }
                                        Label {
                                            text: tile.countText
                                            textFormat: Text.PlainText
                                            font: AppTheme.bodyMedium
                                            color: AppTheme.foregroundMuted
                                        }
                                    }
                                    Label {
                                        text: tile.payText
                                        textFormat: Text.PlainText
                                        font.family: AppTheme.fontFamily
                                        font.pixelSize: 16
                                        font.bold: true
                                        color: AppTheme.foreground
                                    }
                                }
                            }
                        }
                    }

                    Flow {
                        objectName: "orderActions"
                        Layout.fillWidth: true
                        spacing: 12
                        OrderAction {
                            objectName: "store-order-pay-button"
                            visible: pageState.canPay
                            enabled: !pageState.busy && !PaymentProviders.paymentInProgress
                            highlighted: true
                            text: "继续支付"
                            glyph: "\ue8a1" // payments
                            onClicked: pageState.pay()
                        }
                        OrderAction {
                            objectName: "store-order-message-button"
                            visible: !pageState.ended
                            text: "留言"
                            glyph: "\ue06f" // note
                            onClicked: {
                                if (pageState.canEditMessage())
                                    messageDialog.open()
                            }
                        }
                        OrderAction {
                            objectName: "orderConfirmButton"
                            visible: !pageState.ended
                            text: "确认收货"
                            glyph: "\ue5ca" // check
                            onClicked: pageState.confirmOrder()
                        }
                        OrderAction {
                            objectName: "orderCancelButton"
                            visible: !pageState.ended
                            text: "取消订单"
                            glyph: "\ue5c9" // cancel
                            onClicked: pageState.cancelOrder()
                        }
                    }
                }
            }
        }
    }
}
