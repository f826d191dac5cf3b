pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Morvane
import Morvane.Test

Item {
    id: root
    width: 1200
    height: 900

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
        SettingsPage {
            height: 900
        }
    }

    ScaledTestCase {
        id: testCase
        name: "SettingsPage"
        when: windowShown

        property FakeService service: null

        function init() {
            wait(0)
            testCase.service = createTemporaryObject(serviceComponent, root)
            testCase.service.onOk("GET", "/config/lastversion",
                                  JSON.stringify({ enabled: true, versionCode: 140, latestVersion: "1.1.0",
                                                   upgradeUrl: "https://example.com/d" }))
            testCase.service.onOk("GET", "/runs/languages", '{"languages":[{"id":"python3","name":"Python 3"}]}')
        }

        function openPage(width) {
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go("/me")
            router.push("/settings")
            const page = createTemporaryObject(pageComponent, root, { width: width, router: router })
            verify(page)
            return page
        }

        function control(page, name) {
            const item = findChild(page, name)
            verify(item, name)
            return item
        }

        function test_entries_data() {
            return [
                { tag: "membership, desktop", width: 1200, entry: "membershipEntry", location: "/membership" },
                { tag: "feedback, desktop", width: 1200, entry: "feedbackEntry", location: "/feedback" },
                { tag: "news, phone", width: 767, entry: "newsEntry", location: "/news" },
            ]
        }

        function test_entries(data) {
            const page = openPage(data.width)
            mouseClick(control(page, data.entry))
            compare(page.router.currentLocation, data.location)
        }

        function test_backLeadsWhereTheLearnerCameFrom() {
            const page = openPage(1200)
            const back = control(page, "settingsBackButton")
            verify(back.visible)
            mouseClick(back)
            compare(page.router.currentLocation, "/me")
        }

        function test_versionTileOffersTheUpgrade() {
            const page = openPage(1200)
            tryCompare(control(page, "versionMark"), "text", "可升级")
            compare(control(page, "versionTileSubtitle").text, "当前版本 1.0.3 (130)\n最新版本 1.1.0 (140)")
        }

        // The theme drop-down shows the loaded theme, and light when the
        // preferences fail.
        function test_themeDropDown_data() {
            return [
                { tag: "loaded", status: 200, body: '{"code":0,"data":{"uiTheme":"dark"}}', shown: "深色" },
                { tag: "failed", status: 500, body: '{"code":500,"message":"x"}', shown: "浅色" },
            ]
        }

        function test_themeDropDown(data) {
            testCase.service.on("GET", "/preferences", data.body, data.status)
            const page = openPage(1200)
            tryVerify(() => testCase.service.count("/preferences") > 0)
            tryCompare(control(page, "themeModeBox"), "displayText", data.shown, 5000 * testTimeFactor)
        }

        function test_wechatWithoutAPicture() {
            testCase.service.onOk("GET", "/config/wechat_kefu_qrcode", '{"imageUrl":""}')
            const page = openPage(767)
            mouseClick(control(page, "wechatEntry"))
            const dialog = findChild(page, "wechatQrDialog")
            tryVerify(() => dialog.opened)
            compare(dialog.imageUrl, "")
            mouseClick(findChild(dialog.footer, "wechatQrClose"))
            tryVerify(() => !dialog.visible)
        }
    }
}
