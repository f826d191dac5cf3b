pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// "/store/products/:id": the product's banner, price panel, categories,
// summary, HTML description and related products, and a floating pill that
// puts it into the cart (and, for "立即购买", opens the cart).
AppScaffold {
    id: root
    objectName: "storeProductDetailPage"

    required property double id
    property var router: null

    readonly property alias pageState: pageState
    readonly property AppRouter activeRouter: root.router ? root.router : RouterProviders.appRouterProvider
    readonly property CurrentUserHolder currentUser: AuthProviders.currentUserProvider
    readonly property AsyncHolder userStats: root.mobile ? null : AuthProviders.userStatsProvider
    readonly property bool loading: pageState.kind === LoadKind.Loading
    readonly property bool loaded: pageState.kind === LoadKind.Loaded

    title: "商品详情"
    selectedIndex: 4
    user: root.currentUser.hasUser ? root.currentUser.user : null
    score: root.userStats && root.userStats.hasValue ? root.userStats.value : undefined

    // While the product loads the destinations stay where they are.
    onDestinationSelected: (index, location) => {
        if (!root.loading)
            root.activeRouter.go(location)
    }
    onSettingsRequested: root.activeRouter.push("/settings")
    onProfileRequested: root.activeRouter.push("/me")

    StoreProductDetailPageState {
        id: pageState
        productId: root.id
        onCartRequested: root.activeRouter.push("/store/cart")
    }

    titleItem: BackTitle {
        text: root.title
        router: root.activeRouter
    }

    actions: [
        ToolButton {
            objectName: "cartAction"
            visible: root.loaded
            font.family: AppTheme.iconFontFamily
            font.pixelSize: 22
            text: "\ue8cc" // shopping_cart
            Accessible.name: "购物车"
            ToolTip.visible: hovered
            ToolTip.text: "购物车"
            onClicked: root.activeRouter.push("/store/cart")
        }
    ]

    floatingActionButton: Rectangle {
        objectName: "buyPill"
        visible: root.loaded
        implicitWidth: buttons.implicitWidth + 16
        implicitHeight: buttons.implicitHeight + 16
        radius: height / 2
        color: AppTheme.card
        border.color: AppTheme.outline

        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.topMargin: 4
            anchors.bottomMargin: -4
            radius: parent.radius
            color: AppTheme.storeShadow
        }

        Row {
            id: buttons
            anchors.centerIn: parent
            spacing: 8

            Button {
                id: addButton
                objectName: "addToCartButton"
                enabled: !pageState.busy
                flat: true
                text: "加入购物车"
                onClicked: pageState.addToCart(false)
                contentItem: Row {
                    spacing: 6
                    Item {
                        width: 20
                        height: 20
                        anchors.verticalCenter: parent.verticalCenter
                        AppIcon {
                            visible: !pageState.busy
                            icon: "\ue854" // add_shopping_cart
                            size: 20
                            color: AppTheme.primary
                        }
                        BusyIndicator {
                            objectName: "addToCartBusy"
                            anchors.fill: parent
                            padding: 0
                            visible: pageState.busy
                            running: visible
                        }
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: addButton.text
                        textFormat: Text.PlainText
                        font: AppTheme.labelLarge
                        color: AppTheme.primary
                    }
                }
            }

            AbstractButton {
                id: promo
                objectName: "promoBuyButton"
                text: "立即购买"
                opacity: pageState.busy ? 0.55 : 1
                implicitWidth: promoRow.implicitWidth + 32
                implicitHeight: 40
                onClicked: pageState.addToCart(true)
                background: Rectangle {
                    radius: height / 2
                    color: promo.down ? AppTheme.primaryPressed : AppTheme.primary
                }
                Row {
                    id: promoRow
                    anchors.centerIn: parent
                    spacing: 6
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        icon: "\uea0b" // bolt
                        size: 20
                        color: AppTheme.foregroundOnPrimary
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: promo.text
                        textFormat: Text.PlainText
                        font: AppTheme.labelLarge
                        color: AppTheme.foregroundOnPrimary
                    }
                }
            }
        }
    }

    component Section: Rectangle {
        default property alias content: sectionColumn.data
        property string heading
        width: parent ? parent.width : 0
        height: sectionColumn.implicitHeight + 32
        radius: AppRadius.large
        color: AppTheme.card
        Column {
            id: sectionColumn
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12
        }
    }

    body: Item {
        LoadingIndicator {
            objectName: "detailLoading"
            anchors.centerIn: parent
            visible: root.loading
        }

        Label {
            objectName: "detailError"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 480)
            visible: pageState.kind === LoadKind.Error
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: AppTheme.foregroundMuted
            text: pageState.errorText
        }

        Flickable {
            id: scroller
            objectName: "detailScroll"
            anchors.fill: parent
            visible: root.loaded
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: width
            contentHeight: area.height
            ScrollBar.vertical: ScrollBar {}

            ContentArea {
                id: area
                width: scroller.width
                height: column.implicitHeight + 32
                maxWidth: 1160

                Column {
                    id: column
                    spacing: 16

                    Item {
                        id: banner
                        objectName: "productBanner"
                        width: parent.width
                        height: width * 9 / 16

                        RoundedPicture {
                            id: bannerPicture
                            objectName: "bannerPicture"
                            anchors.fill: parent
                            visible: bannerPicture.status === Image.Ready
                            radius: AppRadius.large
                            source: root.loaded ? pageState.imageUrl : ""
                        }
                        Rectangle {
                            objectName: "fallbackBanner"
                            anchors.fill: parent
                            visible: bannerPicture.status !== Image.Ready
                            radius: AppRadius.large
                            color: AppTheme.picturePlaceholderStart
                            Label {
                                anchors.centerIn: parent
                                width: parent.width - 48
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                font: AppTheme.displayMedium
                                color: AppTheme.foreground
                                text: ServiceText.isolated(pageState.title)
                                clip: true
                                textFormat: Text.PlainText
                            }
                        }
                    }

                    Label {
                        objectName: "productTitle"
                        width: parent.width
                        wrapMode: Text.Wrap
                        font: AppTheme.displaySmall
                        color: AppTheme.foreground
                        text: ServiceText.isolated(pageState.title)
                        clip: true
                        textFormat: Text.PlainText
                    }

                    Section {
                        objectName: "pricePanel"
                        Item {
                            width: parent.width
                            height: Math.max(priceRow.height, dealPill.height)
                            Row {
                                id: priceRow
                                spacing: 8
                                Label {
                                    anchors.baseline: finalPrice.baseline
                                    text: "到手价"
                                    font: AppTheme.bodyMedium
                                    color: AppTheme.foregroundMuted
                                }
                                Label {
                                    id: finalPrice
                                    objectName: "finalPrice"
                                    text: pageState.priceText
                                    textFormat: Text.PlainText
                                    font: AppTheme.displayMedium
                                    color: AppTheme.storePrice
                                }
                            }
                            Rectangle {
                                id: dealPill
                                objectName: "dealPill"
                                visible: pageState.discounted
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                width: dealText.implicitWidth + 20
                                height: dealText.implicitHeight + 8
                                radius: height / 2
                                color: AppTheme.storeDealPill
                                Label {
                                    id: dealText
                                    objectName: "dealText"
                                    anchors.centerIn: parent
                                    text: pageState.percentOff + "% OFF"
                                    textFormat: Text.PlainText
                                    font: AppTheme.labelMedium
                                    color: AppTheme.storeDealText
                                }
                            }
                        }
                        Row {
                            visible: pageState.discounted
                            spacing: 16
                            Label {
                                objectName: "originalPrice"
                                text: "原价 " + pageState.originalPriceText
                                textFormat: Text.PlainText
                                font.family: AppTheme.fontFamily
                                font.pixelSize: 14
                                font.strikeout: true
                                color: AppTheme.foregroundMuted
                            }
                            Label {
                                objectName: "saving"
                                text: "立省 " + pageState.savingText
                                textFormat: Text.PlainText
                                font: AppTheme.bodyMedium
                                color: AppTheme.storePrice
                            }
                        }
                    }

                    Flow {
                        objectName: "categoryRefs"
                        width: parent.width
                        spacing: 8
                        visible: pageState.categories.length > 0
                        Repeater {
                            model: pageState.categories
                            delegate: Rectangle {
                                id: categoryChip
                                required property string modelData
                                width: categoryLabel.implicitWidth + 24
                                height: 28
                                radius: 14
                                color: AppTheme.tagFill
                                Label {
                                    id: categoryLabel
                                    anchors.centerIn: parent
                                    text: categoryChip.modelData
                                    textFormat: Text.PlainText
                                    font: AppTheme.bodySmall
                                    color: AppTheme.foreground
                                }
                            }
                        }
                    }

                    Label {
                        objectName: "productSummary"
                        width: parent.width
                        visible: pageState.summary.trim() !== ""
                        wrapMode: Text.Wrap
                        lineHeight: 1.7
                        font: AppTheme.bodyLarge
                        color: AppTheme.foregroundMuted
                        text: pageState.summary
                        textFormat: Text.PlainText
                    }

                    Section {
                        objectName: "descriptionCard"
                        Label {
                            text: "商品介绍"
                            font: AppTheme.headlineSmall
                            color: AppTheme.foreground
                        }
                        StoreHtmlDescription {
                            objectName: "description"
                            width: parent.width
                            visible: pageState.description !== ""
                            html: pageState.description
                            onLinkActivated: link => pageState.openLink(link)
                        }
                        Label {
                            objectName: "noDescription"
                            visible: pageState.description === ""
                            text: "暂无商品介绍"
                            color: AppTheme.foregroundMuted
                        }
                    }

                    Label {
                        visible: relevantList.count > 0
                        text: "相关商品"
                        font: AppTheme.headlineSmall
                        color: AppTheme.foreground
                    }
                    ListView {
                        id: relevantList
                        objectName: "relevantList"
                        width: parent.width
                        height: 280
                        visible: relevantList.count > 0
                        orientation: ListView.Horizontal
                        spacing: 16
                        clip: true
                        model: pageState.relevant
                        delegate: RelevantProductCard {
                            required property double productId
                            objectName: "relevantCard" + productId
                            width: 220
                            height: 280
                            onClicked: root.activeRouter.push(RouteNames.storeProductDetail(productId))
                        }
                    }

                    Item {
                        width: 1
                        height: 96
                    }
                }
            }
        }
    }
}
