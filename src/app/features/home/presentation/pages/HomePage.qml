pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The dashboard at "/": banners and the learner's summary on top, the
// recent badges, the recommended sets and the latest articles below. Pull
// the content down to refresh it; a failed load shows one retry, never a
// half-built page.
Item {
    id: root
    objectName: "homePage"

    // The app's router unless a test gives its own.
    property AppRouter router: null
    // The carousel's timer, for tests.
    property Timer bannerTimer: null

    readonly property alias pageState: pageState
    readonly property HomeNotifier home: pageState.home
    readonly property int kind: root.home.kind
    readonly property CurrentUserHolder currentUser: AuthProviders.currentUserProvider
    readonly property bool shownOnTop: root.visible
    readonly property AppRouter activeRouter: root.router ? root.router : RouterProviders.appRouterProvider

    HomePageState {
        id: pageState
        router: root.router
    }

    // A rebuilt dashboard (another learner) loads while its page shows.
    HolderWatch {
        holder: root.home
        active: root.shownOnTop
    }
    Component.onDestruction: pageState.close()

    AppScaffold {
        id: scaffold
        anchors.fill: parent
        selectedIndex: pageState.selectedIndex
        user: root.currentUser.hasUser ? root.currentUser.user : null
        readonly property AsyncHolder userStats: scaffold.mobile ? null : AuthProviders.userStatsProvider
        score: scaffold.userStats && scaffold.userStats.hasValue ? scaffold.userStats.value : undefined
        onDestinationSelected: index => pageState.onNavDestinationSelected(index)
        onSettingsRequested: root.activeRouter.push("/settings")
        onProfileRequested: root.activeRouter.push("/me")

        titleItem: Label {
            objectName: "brandTitle"
            text: "Morvane"
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.headlineMedium.pixelSize
            font.bold: true
            color: AppTheme.topBarForeground
        }

        actions: [
            NotificationBadge {
                objectName: "homeBell"
                count: root.home.unreadCount
                onPressed: pageState.openNotices()
            },
            Item {
                objectName: "mobileAccount"
                visible: scaffold.mobile
                implicitWidth: visible ? account.implicitWidth + 8 : 0
                implicitHeight: account.implicitHeight

                Item {
                    id: account
                    x: 8
                    implicitWidth: root.currentUser.hasUser ? avatar.implicitWidth : loginButton.implicitWidth
                    implicitHeight: Math.max(avatar.implicitHeight, loginButton.implicitHeight)

                    Button {
                        id: loginButton
                        objectName: "loginButton"
                        visible: !root.currentUser.hasUser
                        flat: true
                        text: "登录"
                        onClicked: root.activeRouter.push("/login")
                    }
                    VipAvatar {
                        id: avatar
                        objectName: "homeAvatar"
                        visible: root.currentUser.hasUser
                        anchors.verticalCenter: parent.verticalCenter
                        radius: 18
                        showBadge: false
                        level: root.currentUser.user.vipLevel
                        avatarUrl: root.currentUser.user.avatarUrl
                        displayName: root.currentUser.user.nickname
                        TapHandler {
                            onTapped: root.activeRouter.push("/me")
                        }
                    }
                }
            },
            Item {
                implicitWidth: 8
                implicitHeight: 1
            }
        ]

        body: Item {
            id: bodyItem

            // Pullable in every state: a pull while loading or after a failed
            // load runs a full load, a pull of loaded content refreshes it.
            Flickable {
                id: content
                objectName: "homePull"
                anchors.fill: parent
                clip: true
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.DragAndOvershootBounds
                contentWidth: width
                // Always scrollable, so short content can still be pulled.
                contentHeight: Math.max(root.kind === LoadKind.Loaded ? area.implicitHeight : 0, height + 1)

                readonly property real pullToRefresh: 72
                property bool refreshArmed: false
                property bool refreshing: false

                function refresh() {
                    content.refreshing = true
                    root.home.refresh().then(() => content.refreshing = false)
                }

                onContentYChanged: {
                    if (content.contentY < -content.pullToRefresh && content.dragging)
                        content.refreshArmed = true
                }
                onDraggingChanged: {
                    if (!content.dragging && content.refreshArmed) {
                        content.refreshArmed = false
                        content.refresh()
                    }
                }

                ScrollBar.vertical: ScrollBar {}

                // The loading and error views fill the visible area.
                Item {
                    width: content.width
                    height: content.height
                    visible: root.kind !== LoadKind.Loaded

                    LoadingIndicator {
                        anchors.fill: parent
                        visible: root.kind === LoadKind.Initial || root.kind === LoadKind.Loading
                    }

                    Column {
                        objectName: "homeError"
                        anchors.centerIn: parent
                        visible: root.kind === LoadKind.Error
                        spacing: 16

                        AppIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            icon: "\ue000" // error
                            size: 64
                            color: AppTheme.errorRed
                        }
                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: AppLocalizations.loadFailed
                            font: AppTheme.bodyLarge
                            color: AppTheme.foreground
                        }
                        AppButton {
                            id: retryButton
                            objectName: "retryButton"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: AppLocalizations.retry
                            leftPadding: 48
                            onClicked: root.home.loadHomeData()

                            AppIcon {
                                x: 20
                                anchors.verticalCenter: parent.verticalCenter
                                icon: MaterialIcons.refresh
                                size: 20
                                color: AppTheme.foregroundOnPrimary
                            }
                        }
                    }
                }

                ContentArea {
                    id: area
                    objectName: "homeContent"
                    width: content.width
                    maxWidth: 1400
                    visible: root.kind === LoadKind.Loaded

                    Column {
                        id: sections
                        spacing: 32
                        bottomPadding: 48

                        readonly property bool desktop: scaffold.deviceType === Responsive.Desktop
                        readonly property bool tablet: scaffold.deviceType === Responsive.Tablet
                        readonly property bool withSummary: root.currentUser.hasUser && root.home.hasUserSummary
                        readonly property bool inRow: sections.withSummary && !scaffold.mobile
                        readonly property real rowHeight: sections.desktop ? 220 : 208

                        // The top: banners and the summary side by side on wide
                        // windows (3 : 2 on desktop, 2 : 1 on tablet), one below
                        // the other on phones.
                        Item {
                            id: topSection
                            objectName: "topSection"
                            width: sections.width
                            height: sections.inRow ? sections.rowHeight
                                                   : carousel.height + (summaryRepeater.count > 0 ? 24 + topSection.summaryHeight : 0)

                            readonly property real gap: sections.desktop ? 24 : 16
                            readonly property real carouselWidth: sections.inRow
                                ? (topSection.width - topSection.gap) * (sections.desktop ? 3 / 5 : 2 / 3)
                                : topSection.width
                            property real summaryHeight: 0

                            BannerCarousel {
                                id: carousel
                                objectName: "bannerCarousel"
                                width: topSection.carouselWidth
                                height: sections.inRow ? sections.rowHeight : implicitHeight
                                banners: root.home.banners
                                fill: sections.inRow
                                availableHeight: sections.rowHeight
                                autoPlayTimer: root.bannerTimer ? root.bannerTimer : carousel.ownTimer
                                onBannerTapped: index => pageState.onBannerTap(index)
                            }

                            Repeater {
                                id: summaryRepeater
                                model: sections.withSummary ? 1 : 0
                                delegate: UserSummaryCard {
                                    id: summaryCard
                                    objectName: "userSummaryCard"
                                    summary: root.home.userSummary
                                    x: sections.inRow ? carousel.width + topSection.gap : 0
                                    y: sections.inRow ? 0 : carousel.height + 24
                                    width: sections.inRow ? topSection.width - x : topSection.width
                                    height: sections.inRow ? sections.rowHeight : implicitHeight
                                    onImplicitHeightChanged: topSection.summaryHeight = summaryCard.implicitHeight
                                    Component.onCompleted: topSection.summaryHeight = summaryCard.implicitHeight
                                    onResume: pageState.onResumeLearning()
                                }
                            }
                        }

                        RecentBadgeWidget {
                            objectName: "recentBadges"
                            width: sections.width
                            badges: pageState.recentBadges
                            // An empty section keeps the gaps on both of its sides.
                            visible: true
                            height: implicitHeight
                        }

                        QSetGrid {
                            objectName: "qsetGrid"
                            width: sections.width
                            qsets: root.home.qsets
                            columns: Responsive.gridColumns(root.width)
                            onSeeAll: root.activeRouter.push("/qsets")
                            onQsetTapped: qsetId => root.activeRouter.push(RouteNames.qsetDetail(qsetId))
                        }

                        ArticleList {
                            objectName: "articleList"
                            width: sections.width
                            articles: root.home.articles
                            onSeeAll: root.activeRouter.push("/news")
                            onArticleTapped: articleId => root.activeRouter.push(RouteNames.newsDetail(articleId))
                        }
                    }
                }
            }

            // Over the content, at the top of the body: it follows the pull,
            // then stays while the refresh runs.
            BusyIndicator {
                objectName: "refreshSpinner"
                z: 1
                anchors.horizontalCenter: parent.horizontalCenter
                y: content.refreshing ? 8 : Math.max(8, -content.contentY / 2 - height / 2)
                width: 32
                height: 32
                visible: content.refreshing || content.contentY < 0
                running: visible
            }
        }
    }
}
