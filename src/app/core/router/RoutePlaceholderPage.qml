pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// Stands in for a route whose page is not built yet, with the page's own
// title and a way back. A page that will live in the signed-in shell shows
// inside it; any other (or any page while signed out) under a top bar.
Page {
    id: root

    required property string routeName
    required property string location

    // Route name → [title, main destination of the page's shell, or -1 for
    // a page with a plain top bar].
    readonly property var pages: ({
        "home": ["Morvane", 0],
        "profile": ["个人中心", 4],
        "edit-profile": ["编辑资料", -1],
        "change-password": ["修改密码", -1],
        "profile-favorites": ["我的收藏", 4],
        "membership": ["会员中心", 3],
        "membership-price": ["会员中心", 3],
        "store": ["商城", 4],
        "store-product-detail": ["商品详情", 4],
        "store-cart": ["购物车", 4],
        "store-orders": ["我的订单", 4],
        "store-order-detail": ["订单详情", 4],
        "store-addresses": ["收货地址", 4],
        "ai-conversations": ["AI 助手", 2],
        "ai-chat": ["AI 对话", -1],
        "badges": ["徽章墙", 0],
        "badge-detail": ["徽章详情", 0],
        "learning-path": ["能力图谱", 2],
        "news": ["公告", 0],
        "news-detail": ["文章详情", 0],
        "notices": ["通知", 0],
        "notice-detail": ["通知详情", 0],
        "feedback": ["意见反馈", 4],
        "settings": ["设置", 4],
        "family": ["家庭绑定", 4],
        "family-invite": ["邀请家长", -1],
        "family-confirm": ["确认绑定", -1],
        "qsets": ["题表", 1],
        "qset-detail": ["题表详情", 1],
        "question-detail": ["题目详情", 1],
        "login": ["登录", -1],
        "register": ["注册", -1],
        "forgot-password": ["忘记密码？", -1],
        "splash": ["Morvane", -1]
    })
    readonly property string pageTitle: root.pages[root.routeName] ? root.pages[root.routeName][0] : ""
    readonly property int shellIndex: root.pages[root.routeName] ? root.pages[root.routeName][1] : -1

    // A routing test shows every route as this page, with no session behind
    // it; the shell would start one. Its view builds the page as a child of
    // the StackView it holds.
    readonly property RouterView view: root.parent ? root.parent.parent as RouterView : null
    readonly property bool routingTest: root.view !== null && root.view.placeholdersOnly
    readonly property AppRouter navigator: root.view ? root.view.router : RouterProviders.appRouterProvider
    readonly property bool framed: root.shellIndex >= 0 && !root.routingTest
                                   && root.navigator.signedIn

    function goBack() {
        if (root.navigator.canPop)
            root.navigator.pop()
        else
            root.navigator.go("/")
    }

    function labelHost(shells: int): Item {
        if (shells > 0)
            return (shellHost.itemAt(0) as MainScaffold).body
        return root.contentItem
    }

    header: AppTopBar {
        visible: !root.framed
        height: root.framed ? 0 : implicitHeight
        title: root.pageTitle
        leading: ToolButton {
            objectName: "placeholderBack"
            visible: !!root.navigator && (root.navigator.canPop || root.navigator.currentLocation !== "/")
            contentItem: AppIcon {
                icon: MaterialIcons.chevronLeft
                color: AppTheme.topBarForeground
            }
            ToolTip.visible: hovered
            ToolTip.text: "返回"
            onClicked: root.goBack()
        }
    }

    // A Repeater rather than a Loader: Qt 6.4 refuses to load a bound
    // inline component.
    Repeater {
        id: shellHost
        model: root.framed ? 1 : 0

        MainScaffold {
            objectName: "placeholderShell"
            width: root.availableWidth
            height: root.availableHeight
            router: root.navigator
            selectedIndex: root.shellIndex
            title: root.pageTitle
            body: Item {}
            actions: [
                ToolButton {
                    objectName: "placeholderBack"
                    visible: root.navigator.canPop
                    contentItem: AppIcon {
                        icon: MaterialIcons.chevronLeft
                        color: AppTheme.topBarForeground
                    }
                    ToolTip.visible: hovered
                    ToolTip.text: "返回"
                    onClicked: root.goBack()
                }
            ]
        }
    }

    // One label, in the shell's body when there is one.
    Label {
        objectName: "placeholderName"
        parent: root.labelHost(shellHost.count)
        anchors.centerIn: parent
        font.pixelSize: 20
        textFormat: Text.PlainText
        color: AppTheme.foregroundMuted
        text: root.pageTitle
    }
}
