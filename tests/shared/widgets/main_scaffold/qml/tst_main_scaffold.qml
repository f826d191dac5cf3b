pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Morvane
import Morvane.Test

Item {
    id: root
    width: 1400
    height: 800

    Component {
        id: serviceComponent
        FakeService {}
    }

    Component {
        id: routerComponent
        AppRouter {}
    }

    Component {
        id: shellComponent
        MainScaffold {
            height: 700
            title: "题表"
            body: Item {}
        }
    }

    ScaledTestCase {
        id: testCase
        name: "MainScaffold"
        when: windowShown

        property FakeService service: null

        function init() {
            // Pages of the previous test go before their holders do.
            wait(0)
            testCase.service = createTemporaryObject(serviceComponent, root)
        }

        function cleanup() {
            if (SidebarNotifier.collapsed)
                SidebarNotifier.toggle()
        }

        function signIn() {
            testCase.service.onOk("POST", "/auth/login", '{"user":{"id":7,"nickname":"小明","vipLevel":"VIP"}}')
            AuthProviders.authProvider.login("learner", "morvane123")
            tryCompare(AuthProviders.authProvider, "kind", AuthNotifier.Authenticated, 3000 * testTimeFactor)
        }

        function makeShell(width, extra) {
            const shell = createTemporaryObject(shellComponent, root, Object.assign({ width: width }, extra || {}))
            verify(shell)
            return shell
        }

        function railText(shell, name) {
            const label = findChild(shell.navigationRail, name)
            verify(label, name)
            return label.text
        }

        function test_railShowsTheLearnerAndTheScoreOnceLoaded() {
            signIn()
            testCase.service.onOk("GET", "/users/stats", '{"score":1234}', 400)
            const shell = makeShell(1400)
            tryCompare(shell.navigationRail, "width", 240, 2000 * testTimeFactor)
            compare(railText(shell, "railNickname"), "\u2068小明\u2069")
            compare(railText(shell, "railScore"), "积分：--")
            tryCompare(findChild(shell.navigationRail, "railScore"), "text", "积分：1234", 3000 * testTimeFactor)
            compare(testCase.service.count("/users/stats"), 1)
        }

        function test_failedStatisticsShowDashes() {
            signIn()
            testCase.service.on("GET", "/users/stats", '{"ok":false,"code":500,"msg":"服务异常"}', 500)
            const shell = makeShell(1400)
            tryVerify(() => testCase.service.count("/users/stats") === 1, 3000 * testTimeFactor)
            tryVerify(() => !AuthProviders.userStatsProvider.loading, 3000 * testTimeFactor)
            tryVerify(() => railText(shell, "railScore") === "积分：--")
        }

        // The phone layout has no rail, so nothing asks for the score until
        // the window widens.
        function test_statisticsLoadWithTheRail() {
            signIn()
            testCase.service.onOk("GET", "/users/stats", '{"score":88}')
            const shell = makeShell(767)
            verify(shell.mobile)
            wait(200 * testTimeFactor) // nothing more: no statistics for the mobile shell
            compare(testCase.service.count("/users/stats"), 0)
            shell.width = 1200
            tryVerify(() => testCase.service.count("/users/stats") === 1, 3000 * testTimeFactor)
            tryCompare(findChild(shell.navigationRail, "railScore"), "text", "积分：88", 3000 * testTimeFactor)
        }

        function test_signedOutShellHasNoAvatar() {
            const shell = makeShell(1400)
            tryCompare(shell.navigationRail, "width", 240, 2000 * testTimeFactor)
            compare(shell.user, null)
            verify(!findChild(shell.navigationRail, "railProfile").visible)
            verify(!findChild(shell.navigationRail, "railAvatar").visible)
        }

        function test_navigationGoesThroughTheRouter() {
            signIn()
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go("/qsets")
            router.push("/qsets/3")
            const shell = makeShell(1400, { router: router, selectedIndex: 1 })
            const rail = shell.navigationRail
            tryCompare(rail, "width", 240, 2000 * testTimeFactor)
            // The selected destination is drawn filled, the others outlined.
            compare(findChild(findChild(rail, "railEntry1"), "railEntryIcon").font.family, "Material Icons")
            compare(findChild(findChild(rail, "railEntry2"), "railEntryIcon").font.family, "Material Icons Outlined")

            mouseClick(findChild(rail, "railEntry2"))
            compare(router.stack, ["/learning-path"])
            mouseClick(findChild(rail, "railSettings"))
            compare(router.stack, ["/learning-path", "/settings"])
            mouseClick(findChild(rail, "railProfile"))
            compare(router.stack, ["/learning-path", "/settings", "/me"])
            // The selected destination resets its own stack too.
            mouseClick(findChild(rail, "railEntry1"))
            compare(router.stack, ["/qsets"])

            shell.width = 700
            mouseClick(findChild(shell, "bottomEntry3"))
            compare(router.stack, ["/membership"])
        }
    }
}
