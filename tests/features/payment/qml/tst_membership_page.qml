pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Morvane
import Morvane.Test

Item {
    id: root
    width: 1200
    height: 800

    Material.theme: AppTheme.isDark ? Material.Dark : Material.Light

    Component {
        id: serviceComponent
        FakeService {}
    }

    Component {
        id: routerComponent
        AppRouter {}
    }

    Component {
        id: pageComponent
        MembershipPage {
            height: 800
        }
    }

    ScaledTestCase {
        id: testCase
        name: "MembershipPage"
        when: windowShown

        property FakeService service: null

        function init() {
            tryCompare(PaymentProviders, "paymentInProgress", false)
            testCase.service = createTemporaryObject(serviceComponent, root)
            AppTheme.isDark = false
        }

        function cleanup() {
            AppTheme.isDark = false
        }

        function openPage(width) {
            testCase.service.onOk("POST", "/auth/login", '{"user":{"id":7,"nickname":"小明","vipLevel":"VIP","vipExpireAt":"2027-06-30T23:59:00"}}')
            AuthProviders.authProvider.login("learner", "morvane123")
            tryCompare(AuthProviders.authProvider, "kind", AuthNotifier.Authenticated, 3000 * testTimeFactor)
            testCase.service.onOk("GET", "/config/membershipprice",
                                  '{"vip":{"month":{"price":19.9},"year":{"price":199,"save":40}},"svip":{"year":{"price":399}}}')
            testCase.service.onOk("GET", "/config/membershipcontent", '{"free":[],"vip":[],"svip":[]}')
            testCase.service.onOk("GET", "/member/groups", '[{"groupId":13,"flag":"vip","price":168},{"groupId":23,"flag":"svip","price":328}]')
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go("/membership")
            const page = createTemporaryObject(pageComponent, root, { width: width, router: router })
            tryCompare(page.pageState, "status", LoadKind.Loaded, 3000 * testTimeFactor)
            return page
        }

        function cards(page) {
            const grid = findChild(page, "planGrid")
            const found = []
            for (let i = 0; i < grid.children.length; ++i) {
                if (grid.children[i].objectName === "membershipPlanCard")
                    found.push(grid.children[i])
            }
            return found
        }

        function test_layoutByWidth_data() {
            return [{ tag: "767", width: 767, columns: 1 }, { tag: "1200", width: 1200, columns: 3 }]
        }

        function test_layoutByWidth(data) {
            const page = openPage(data.width)
            const shown = cards(page)
            compare(shown.length, 3)
            const rows = new Set(shown.map(card => Math.round(card.y)))
            compare(rows.size, 3 / data.columns)
            compare(findChild(page, "currentLevel").text, "当前等级：会员版")
            compare(findChild(page, "currentExpiry").text, "到期时间：2027-06-30 23:59")
            compare(findChild(shown[1], "planButton").text, "续费会员 · 年度 ¥168")
            compare(findChild(shown[0], "planButton").text, "已包含")
            verify(!findChild(shown[0], "planButton").enabled)
            compare(shown[1].border.width, 2)
            // The quarter is priced by nobody.
            verify(!findChild(page, "period_quarter").enabled)
            mouseClick(findChild(page, "period_month"))
            compare(page.pageState.effectivePeriod, "month")
            compare(findChild(shown[1], "planHeading").text, "月度 vip")
            verify(!findChild(shown[1], "planButton").enabled)
        }

        function test_buyOpensTheDialog() {
            const page = openPage(1200)
            testCase.service.on("POST", "/pay/create", '{"state":true,"data":{"trxNo":"T9","amount":328,"productTitle":"年度超级会员"}}')
            testCase.service.on("POST", "/pay/wechatNative", '{"ok":true,"data":{"codeUrl":"weixin:x","trxNo":"T9"}}')
            testCase.service.onNever("GET", "/pay/query")
            const svip = cards(page)[2]
            mouseClick(findChild(svip, "planButton"))
            tryVerify(() => page.pageState.paymentFlow.dialog !== null, 3000 * testTimeFactor)
            verify(page.pageState.paymentFlow.dialog.opensMembership)
            verify(!findChild(cards(page)[1], "planButton").enabled)
            verify(findChild(svip, "planButtonSpinner").visible)
            page.pageState.paymentFlow.dialog.close()
            tryCompare(page.pageState, "purchasingKey", "")
            verify(findChild(cards(page)[1], "planButton").enabled)
        }

        function test_themes_data() {
            return [
                { tag: "light", dark: false },
                { tag: "dark", dark: true },
                { tag: "system", dark: Application.styleHints.colorScheme === Qt.Dark },
            ]
        }

        function test_themes(data) {
            AppTheme.isDark = data.dark
            const page = openPage(1200)
            tryVerify(themeSettled, defaultTimeout, "the theme's colours fade in")
            waitForRendering(page)
            const palette = data.dark ? AppTheme.dark : AppTheme.light
            const card = cards(page)[0]
            compare(card.color, palette.card)
            compare(findChild(card, "planHeading").color, palette.foreground)
            const image = grabImage(page)
            compare(image.pixel(page.width - 4, page.height - 4), palette.pageBackground)
            const inside = card.mapToItem(page, card.width / 2, card.height - 8)
            compare(image.pixel(inside.x, inside.y), palette.card)
        }
    }
}
