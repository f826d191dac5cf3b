pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// "/store/cart": the default address, the lines with their tick boxes and
// counts, the totals of the ticked ones and the checkout.
MainScaffold {
    id: root
    objectName: "storeCartPage"

    readonly property alias pageState: pageState
    readonly property AppRouter activeRouter: root.router ? root.router : RouterProviders.appRouterProvider

    title: "购物车"
    selectedIndex: 4

    function openAddresses() {
        pageState.openAddresses(root.activeRouter)
    }

    function startCheckout() {
        if (pageState.canStartCheckout())
            checkoutSheet.open()
    }

    StoreCartPageState {
        id: pageState
        onOrderCreated: checkoutSheet.clear()
        onOrderPaid: orderId => root.activeRouter.push(RouteNames.storeOrderDetail(orderId))
    }

    Component.onCompleted: pageState.loadData()

    titleItem: BackTitle {
        text: root.title
        router: root.activeRouter
    }

    actions: [
        ToolButton {
            id: addressAction
            objectName: "cartAddressesAction"
            text: "收货地址"
            font.family: AppTheme.iconFontFamily
            Accessible.name: addressAction.text
            ToolTip.visible: addressAction.hovered
            ToolTip.text: addressAction.text
            contentItem: Row {
                spacing: 4
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "\ue0c8" // location_on
                    size: 22
                    color: AppTheme.topBarForeground
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !root.mobile
                    text: addressAction.text
                    font: AppTheme.labelLarge
                    color: AppTheme.topBarForeground
                }
            }
            onClicked: root.openAddresses()
        }
    ]

    PaymentStatusDialog {
        host: pageState.paymentFlow
    }

    CheckoutSheet {
        id: checkoutSheet
        addressText: pageState.checkoutAddressText
        onSubmitted: (couponCode, buyerMessage) => pageState.checkout(couponCode, buyerMessage)
    }

    body: ContentArea {
        maxWidth: 1160

        Item {
            id: content

            readonly property bool failed: !pageState.loading && pageState.error !== ""
            readonly property bool empty: !pageState.loading && !content.failed && pageState.lineCount === 0

            LoadingIndicator {
                objectName: "cartLoading"
                anchors.centerIn: parent
                visible: pageState.loading
            }

            Label {
                objectName: "cartError"
                anchors.centerIn: parent
                width: Math.min(parent.width, 420)
                visible: content.failed
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: pageState.error
                font: AppTheme.bodyLarge
                color: AppTheme.foreground
            }

            // StoreCartEmpty
            Column {
                objectName: "cartEmpty"
                anchors.centerIn: parent
                visible: content.empty
                spacing: 12
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    icon: "\ue928" // remove_shopping_cart
                    size: 64
                    color: AppTheme.hint
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "购物车还是空的"
                    font: AppTheme.titleMedium
                    color: AppTheme.foreground
                }
                Button {
                    objectName: "cartGoShopping"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "去商城逛逛"
                    onClicked: root.activeRouter.go("/store")
                }
            }

            ColumnLayout {
                objectName: "cartContent"
                anchors.fill: parent
                visible: !pageState.loading && !content.failed && !content.empty
                spacing: 16

                // AddressBanner
                Rectangle {
                    objectName: "addressBanner"
                    Layout.fillWidth: true
                    implicitHeight: bannerRow.implicitHeight + 24
                    radius: AppRadius.medium
                    color: Qt.alpha(AppTheme.primary, 0.08)

                    RowLayout {
                        id: bannerRow
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 12
                        AppIcon {
                            icon: "\ue558" // local_shipping
                            size: 24
                            color: AppTheme.primary
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                objectName: "addressBannerNone"
                                Layout.fillWidth: true
                                visible: !pageState.hasDefaultAddress
                                wrapMode: Text.Wrap
                                text: "当前未设置默认收货地址。若为实物商品，请先添加地址。"
                                font: AppTheme.bodyMedium
                                color: AppTheme.foreground
                            }
                            Label {
                                objectName: "addressBannerHeadline"
                                Layout.fillWidth: true
                                visible: pageState.hasDefaultAddress
                                textFormat: Text.PlainText
                                text: pageState.addressHeadline
                                font.family: AppTheme.fontFamily
                                font.pixelSize: 14
                                font.bold: true
                                color: AppTheme.foreground
                            }
                            Label {
                                objectName: "addressBannerText"
                                Layout.fillWidth: true
                                visible: pageState.hasDefaultAddress
                                wrapMode: Text.Wrap
                                textFormat: Text.PlainText
                                text: pageState.addressText
                                font: AppTheme.bodySmall
                                color: AppTheme.foregroundMuted
                            }
                        }
                        Button {
                            objectName: "addressBannerButton"
                            flat: true
                            text: pageState.hasDefaultAddress ? "管理地址" : "去添加"
                            onClicked: root.openAddresses()
                        }
                    }
                }

                ListView {
                    id: lines
                    objectName: "cartLines"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: 16
                    model: pageState.items
                    ScrollBar.vertical: ScrollBar {}

                    delegate: CartItemCard {
                        width: lines.width
                        onSelectToggled: selected => pageState.setItemSelected(cartId, selected)
                        onCountRequested: count => pageState.updateCount(cartId, count)
                        onRemoveRequested: pageState.removeItems([cartId])
                    }
                }

                // The bottom panel.
                AppCard {
                    objectName: "cartBottomPanel"
                    Layout.fillWidth: true
                    padding: 12

                    RowLayout {
                        anchors.fill: parent
                        spacing: 12
                        CheckBox {
                            objectName: "cartSelectAll"
                            text: "全选"
                            checked: pageState.allSelected
                            onClicked: {
                                // The box shows the state; the reload sets it.
                                checked = Qt.binding(() => pageState.allSelected)
                                pageState.setAllSelected(!pageState.allSelected)
                            }
                        }
                        Label {
                            objectName: "cartSummary"
                            Layout.fillWidth: true
                            visible: pageState.summaryText !== ""
                            elide: Text.ElideRight
                            text: pageState.summaryText
                            textFormat: Text.PlainText
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 15
                            font.bold: true
                            color: AppTheme.foreground
                        }
                        Item {
                            Layout.fillWidth: true
                            visible: pageState.summaryText === ""
                        }
                        BusyButton {
                            objectName: "store-cart-checkout-button"
                            // Its content has no width of its own.
                            Layout.preferredWidth: 180
                            text: "下单并微信支付"
                            busy: pageState.checkingOut
                            // No second checkout, nor one beside another payment.
                            enabled: !pageState.checkingOut && !PaymentProviders.paymentInProgress
                            onClicked: root.startCheckout()
                        }
                    }
                }
            }
        }
    }
}
