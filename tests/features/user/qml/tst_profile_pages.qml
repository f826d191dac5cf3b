pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Morvane
import Morvane.Test

Item {
    id: root
    width: 1200
    height: 1500

    Component {
        id: serviceComponent
        FakeService {}
    }

    Component {
        id: appComponent
        RouterView {
            anchors.fill: parent
            router: RouterProviders.appRouterProvider
        }
    }

    Component {
        id: routerComponent
        AppRouter {}
    }

    Component {
        id: signedOutHubComponent
        ProfilePage {
            anchors.fill: parent
        }
    }

    ScaledTestCase {
        id: testCase
        name: "ProfilePages"
        when: windowShown

        property FakeService service: null

        readonly property var rows: ["/me/edit", "/me/password", "/store", "/store/cart", "/store/orders",
                                     "/store/addresses", "/family", "/badges", "/me/favorites", "/news",
                                     "/feedback", "/settings"]

        function init() {
            // Pages of the previous test go before their holders do.
            wait(0)
            AppTheme.isDark = false
            testCase.service = createTemporaryObject(serviceComponent, root)
        }

        function cleanup() {
            AppTheme.isDark = false
        }

        // Signed in, the app's router showing "/me" at the given width.
        function openHub(width) {
            root.width = width
            testCase.service.onOk("POST", "/auth/login",
                                  '{"user":{"id":7,"nickname":"小明","signature":"hi","vipLevel":"SVIP"}}')
            testCase.service.onOk("GET", "/users/stats", '{"score":5}')
            const view = createTemporaryObject(appComponent, root)
            AuthProviders.authProvider.login("learner", "pw")
            tryCompare(AuthProviders.authProvider, "kind", AuthNotifier.Authenticated, 3000 * testTimeFactor)
            view.router.go("/me")
            tryVerify(() => view.stackView.currentItem && view.stackView.currentItem.objectName === "profilePage")
            waitForRendering(view.stackView.currentItem)
            return view
        }

        function pageOf(view) {
            return view.stackView.currentItem
        }

        function test_rowsPushTheirRoutes_data() {
            return [{ tag: "767", width: 767 }, { tag: "1200", width: 1200 }]
        }
        function test_rowsPushTheirRoutes(data) {
            const view = openHub(data.width)
            const hub = pageOf(view)
            compare(hub.mobile, data.width === 767)
            compare(findChild(hub, "vipPillText").text, "超级会员")
            for (const location of testCase.rows) {
                const row = findChild(hub, "menuRow_" + location)
                verify(row, location)
                mouseClick(row)
                compare(view.router.stack, ["/me", location])
                verify(view.router.pop())
                compare(view.router.currentLocation, "/me")
            }
        }

        function test_signOutAsksFirstAndEndsOnLogin() {
            testCase.service.onOk("POST", "/auth/logout", "null", 200)
            const view = openHub(1200)
            const hub = pageOf(view)
            mouseClick(findChild(hub, "logoutButton"))
            const dialog = hub.logoutDialog
            tryVerify(() => dialog.opened)
            mouseClick(findChild(dialog, "logoutCancelButton"))
            tryVerify(() => !dialog.visible)
            wait(100 * testTimeFactor) // nothing more: no sign-out is sent
            compare(testCase.service.count("/auth/logout"), 0)
            compare(view.router.currentLocation, "/me")

            mouseClick(findChild(hub, "logoutButton"))
            tryVerify(() => dialog.opened)
            mouseClick(findChild(dialog, "logoutConfirmButton"))
            tryCompare(view.router, "stack", ["/login"], 3000 * testTimeFactor)
            compare(testCase.service.count("/auth/logout"), 1)
            compare(AuthProviders.authProvider.kind, AuthNotifier.Unauthenticated)
        }

        // Enter moves through the password form and submits from its last
        // field; the change ends the session on the login page, as its tip says.
        function test_passwordFormSubmitsOnEnterAndSignsOut() {
            testCase.service.onOk("POST", "/users/password", "null")
            testCase.service.onOk("POST", "/auth/logout", "null")
            const view = openHub(1200)
            view.router.push("/me/password")
            tryVerify(() => pageOf(view).objectName === "changePasswordPage")
            const page = pageOf(view)
            waitForRendering(page)
            const fields = ["oldPasswordField", "newPasswordField", "confirmPasswordField"].map(
                        name => findChild(findChild(page, name), "input"))
            fields[0].text = "old123"
            fields[1].text = "abc123"
            fields[2].text = "abc123"
            fields[0].forceActiveFocus()
            keyClick(Qt.Key_Return)
            verify(fields[1].activeFocus)
            keyClick(Qt.Key_Return)
            verify(fields[2].activeFocus)
            compare(testCase.service.count("/users/password"), 0)
            keyClick(Qt.Key_Return)
            tryCompare(view.router, "stack", ["/login"], 3000 * testTimeFactor)
            compare(testCase.service.count("/users/password"), 1)
            compare(testCase.service.count("/auth/logout"), 1)
            compare(AuthProviders.authProvider.kind, AuthNotifier.Unauthenticated)
        }

        // A refused sign-out still signs out; nothing escapes the page.
        function test_failedSignOutStillEndsOnLogin() {
            testCase.service.on("POST", "/auth/logout", '{"ok":false,"code":500,"msg":"服务异常"}', 500)
            const view = openHub(767)
            const hub = pageOf(view)
            mouseClick(findChild(hub, "logoutButton"))
            tryVerify(() => hub.logoutDialog.opened)
            mouseClick(findChild(hub.logoutDialog, "logoutConfirmButton"))
            tryCompare(view.router, "stack", ["/login"], 3000 * testTimeFactor)
        }

        function test_signedOutHubAsksToSignIn() {
            const router = createTemporaryObject(routerComponent, root)
            router.go("/me")
            const hub = createTemporaryObject(signedOutHubComponent, root, { router: router })
            tryCompare(AuthProviders.authProvider, "kind", AuthNotifier.Unauthenticated, 3000 * testTimeFactor)
            verify(findChild(hub, "loginPrompt").visible)
            verify(!findChild(hub, "profileContent").visible)
            mouseClick(findChild(hub, "loginButton"))
            compare(router.currentLocation, "/login")
        }

        function test_themesColourTheCards_data() {
            return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
        }
        function test_themesColourTheCards(data) {
            const view = openHub(1200)
            AppTheme.isDark = data.dark
            const card = findChild(pageOf(view), "menuSection")
            const palette = data.dark ? AppTheme.dark : AppTheme.light
            tryVerify(() => Qt.colorEqual(card.color, palette.card), 1000 * testTimeFactor)
            tryVerify(() => Qt.colorEqual(AppTheme.pageBackground, palette.pageBackground), 1000 * testTimeFactor)
        }

        function test_saveDisabledUntilSomethingChanged_data() {
            return [{ tag: "767", width: 767 }, { tag: "1200", width: 1200 }]
        }
        function test_saveDisabledUntilSomethingChanged(data) {
            const view = openHub(data.width)
            mouseClick(findChild(pageOf(view), "menuRow_/me/edit"))
            tryVerify(() => pageOf(view).objectName === "editProfilePage")
            const page = pageOf(view)
            waitForRendering(page)
            const save = findChild(page, "saveButton")
            const field = findChild(page, "nicknameField")
            compare(field.text, "小明")
            verify(!save.enabled)
            mouseClick(field)
            keyClick(Qt.Key_End)
            keyClick(Qt.Key_A)
            verify(save.enabled)
            keyClick(Qt.Key_Backspace)
            verify(!save.enabled)
            // Over the limit: the twenty-first character is refused.
            field.text = "一二三四五六七八九十一二三四五六七八九十"
            keyClick(Qt.Key_End)
            keyClick(Qt.Key_B)
            compare(field.text, "一二三四五六七八九十一二三四五六七八九十")
            verify(save.enabled)
        }

        function test_cancelledPickSendsNothing() {
            const view = openHub(1200)
            mouseClick(findChild(pageOf(view), "menuRow_/me/edit"))
            tryVerify(() => pageOf(view).objectName === "editProfilePage")
            const page = pageOf(view)
            waitForRendering(page)
            mouseClick(findChild(page, "cameraBadge"))
            tryVerify(() => page.avatarDialog.visible, 3000 * testTimeFactor)
            // In the learner's pictures, and in Chinese down to Qt's own texts.
            compare(page.avatarDialog.currentFolder, page.pageState.pictureFolder)
            compare(qsTranslate("QPlatformTheme", "Cancel"), "取消")
            compare(qsTranslate("QPlatformTheme", "Open"), "打开")
            compare(qsTranslate("FileDialog", "Filter"), "筛选")
            page.avatarDialog.reject()
            tryVerify(() => !page.avatarDialog.visible)
            wait(100 * testTimeFactor) // nothing more: no upload is sent
            compare(testCase.service.count("/avatar/upload"), 0)
        }
    }
}
