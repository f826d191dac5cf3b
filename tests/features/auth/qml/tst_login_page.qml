pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Morvane
import Morvane.Test

Item {
    id: root
    width: 1000
    height: 800

    Component {
        id: serviceComponent
        FakeService {}
    }

    // The app's router and snack-bar host, as the root window has them.
    Component {
        id: appComponent
        Item {
            id: app
            required property AppRouter router
            property var pageOverrides: ({})
            readonly property alias view: routerView
            readonly property alias snackBars: snackBars
            property var messages: []
            anchors.fill: parent

            RouterView {
                id: routerView
                anchors.fill: parent
                router: app.router
                pageOverrides: app.pageOverrides
            }

            SnackBarHost {
                id: snackBars
            }

            Connections {
                target: MessageService
                function onRequested(text: string, kind: int, durationMs: int) {
                    app.messages = app.messages.concat([{ text: text, isError: kind === MessageService.Error,
                                                          durationMs: durationMs }])
                }
            }
        }
    }

    Component {
        id: loginComponent
        LoginPage {
            anchors.fill: parent
        }
    }

    ScaledTestCase {
        id: testCase
        name: "LoginPage"
        when: windowShown

        readonly property string userData: '{"user":{"id":7,"nickname":"小明","vipLevel":"FREE"}}'
        property FakeService service: null

        function init() {
            // Pages of the previous test go before their holders do.
            wait(0)
            testCase.service = createTemporaryObject(serviceComponent, root)
        }

        // The app started signed out: the router has settled on the login page.
        function openApp(overrides) {
            const app = createTemporaryObject(appComponent, root, { router: RouterProviders.appRouterProvider,
                                                                     pageOverrides: overrides || {} })
            verify(app)
            tryCompare(app.router, "currentLocation", "/login")
            tryVerify(() => app.view.stackView.currentItem && app.view.stackView.currentItem.objectName === "loginPage")
            return app
        }

        function loginPageOf(app) {
            return app.view.stackView.currentItem
        }

        function control(page, name) {
            const item = findChild(page, name)
            verify(item, name)
            return item
        }

        function typeInto(page, name, text) {
            const field = control(page, name)
            mouseClick(field)
            for (const ch of text)
                keyClick(ch)
            compare(field.text, text)
        }

        function fill(page, account, password) {
            typeInto(page, "accountField", account)
            typeInto(page, "passwordField", password)
        }

        function click(page, name) {
            mouseClick(control(page, name))
        }

        function formOf(request) {
            const fields = {}
            for (const pair of request.body.split("&")) {
                const [key, value] = pair.split("=")
                fields[decodeURIComponent(key)] = decodeURIComponent((value || "").replace(/\+/g, " "))
            }
            return fields
        }

        function test_consentIsCheckedBeforeTheFields() {
            const app = openApp()
            const page = loginPageOf(app)
            click(page, "loginButton")
            compare(app.messages.length, 1)
            compare(app.messages[0].text, "请先同意隐私协议")
            compare(app.messages[0].isError, false)
            compare(app.messages[0].durationMs, 4000)
            compare(app.snackBars.currentText, "请先同意隐私协议")
            verify(!control(page, "accountError").visible)
            verify(!control(page, "passwordError").visible)
            wait(50 * testTimeFactor) // nothing more: no sign-in is sent
            compare(testCase.service.count("/auth/login"), 0)
        }

        function test_submission_data() {
            return [
                { tag: "both empty", account: "", password: "", accountError: "请输入账号", passwordError: "请输入密码" },
                { tag: "account of spaces", account: "   ", password: "pw", accountError: "请输入账号", passwordError: "" },
                { tag: "no password", account: "learner", password: "", accountError: "", passwordError: "请输入密码" },
                { tag: "password of spaces is sent as typed", account: "  learner ", password: "   ",
                  accountError: "", passwordError: "", sentAccount: "learner" },
                { tag: "password kept exactly", account: "learner", password: " a+b&c= ",
                  accountError: "", passwordError: "", sentAccount: "learner" },
            ]
        }

        function test_submission(data) {
            testCase.service.onNever("POST", "/auth/login")
            const app = openApp()
            const page = loginPageOf(app)
            click(page, "consentCheckBox")
            fill(page, data.account, data.password)
            keyClick(Qt.Key_Return) // Enter in the password field submits
            compare(control(page, "accountError").text, data.accountError)
            compare(control(page, "accountError").visible, data.accountError !== "")
            compare(control(page, "passwordError").text, data.passwordError)
            if (data.sentAccount === undefined) {
                wait(50 * testTimeFactor) // nothing more: no sign-in is sent
                compare(testCase.service.count("/auth/login"), 0)
                return
            }
            tryVerify(() => testCase.service.count("/auth/login") === 1)
            const sent = formOf(testCase.service.requests("/auth/login")[0])
            compare(sent.account, data.sentAccount)
            compare(sent.password, data.password)
        }

        function test_busyDisablesEverythingThenLandsHome() {
            testCase.service.on("POST", "/auth/login", JSON.stringify({ ok: true, code: 0, msg: "ok",
                                                                       data: JSON.parse(testCase.userData) }), 200, 400)
            const app = openApp()
            const page = loginPageOf(app)
            fill(page, "learner", "morvane123")
            click(page, "consentCheckBox")
            click(page, "loginButton")

            tryCompare(AuthProviders.authProvider, "busy", true)
            for (const name of ["accountField", "passwordField", "passwordVisibilityButton", "rememberCheckBox",
                                "consentCheckBox", "privacyLink", "forgotPasswordButton", "loginButton",
                                "registerButton"])
                verify(!control(page, name).enabled, name + " disabled while busy")
            verify(control(page, "loginButtonSpinner").visible)
            // A tap on the disabled link goes nowhere.
            click(page, "privacyLink")
            compare(app.router.currentLocation, "/login")

            tryCompare(app.router, "currentLocation", "/")
            compare(app.router.stack, ["/"])
            compare(AuthProviders.authProvider.kind, AuthNotifier.Authenticated)
            compare(app.messages.length, 0)
        }

        function test_failedSignInShowsTheServiceMessageInRed() {
            testCase.service.on("POST", "/auth/login", '{"ok":false,"code":1001,"msg":"密码错误"}')
            const app = openApp()
            const page = loginPageOf(app)
            fill(page, "learner", "wrong")
            click(page, "consentCheckBox")
            click(page, "loginButton")

            tryCompare(app.snackBars, "currentText", "密码错误")
            verify(Qt.colorEqual(app.snackBars.currentColor, "#E53935"))
            compare(app.messages.length, 1)
            compare(app.messages[0].isError, true)
            compare(AuthProviders.authProvider.kind, AuthNotifier.Unauthenticated)
            compare(app.router.currentLocation, "/login")
            compare(loginPageOf(app), page)
            verify(control(page, "accountField").enabled)
            verify(control(page, "loginButton").enabled)
            verify(!control(page, "loginButtonSpinner").visible)
            compare(control(page, "accountField").text, "learner")
            compare(control(page, "passwordField").text, "wrong")

            // Every failure notifies, so a second try shows its message again.
            click(page, "loginButton")
            tryVerify(() => app.messages.length === 2)
        }

        function test_rememberedAccount() {
            testCase.service.on("POST", "/auth/login", '{"ok":false,"code":1001,"msg":"密码错误"}')
            let page = createTemporaryObject(loginComponent, root)
            verify(!control(page, "rememberCheckBox").checked)
            compare(control(page, "accountField").text, "")
            fill(page, "  learner  ", "pw")
            click(page, "rememberCheckBox")
            click(page, "consentCheckBox")
            click(page, "loginButton")
            tryVerify(() => testCase.service.count("/auth/login") === 1)
            page.destroy()

            // The next opening fills in the trimmed name and ticks the box.
            page = createTemporaryObject(loginComponent, root)
            tryCompare(control(page, "accountField"), "text", "learner")
            verify(control(page, "rememberCheckBox").checked)

            // Unticking forgets the name at once, with no submission.
            click(page, "rememberCheckBox")
            verify(!control(page, "rememberCheckBox").checked)
            page.destroy()
            page = createTemporaryObject(loginComponent, root)
            wait(20 * testTimeFactor) // nothing more: no remembered name comes
            compare(control(page, "accountField").text, "")
            verify(!control(page, "rememberCheckBox").checked)
            compare(testCase.service.count("/auth/login"), 1)
        }

        function test_passwordHiddenUntilTheEyeIsPressed() {
            const page = createTemporaryObject(loginComponent, root)
            const field = control(page, "passwordField")
            compare(field.echoMode, TextInput.Password)
            click(page, "passwordVisibilityButton")
            compare(field.echoMode, TextInput.Normal)
            click(page, "passwordVisibilityButton")
            compare(field.echoMode, TextInput.Password)
        }

        function test_links_data() {
            return [
                { tag: "privacy agreement", control: "privacyLink", stack: ["/login", "/news/1047"] },
                { tag: "forgot password", control: "forgotPasswordButton", stack: ["/login", "/forgot-password"] },
                { tag: "register", control: "registerButton", stack: ["/register"] },
            ]
        }

        function test_links(data) {
            const app = openApp()
            const page = loginPageOf(app)
            fill(page, "learner", "secret")
            click(page, data.control)
            compare(app.router.stack, data.stack)
            if (data.stack.length === 2) {
                // Back on the same page, with the typed fields intact.
                app.router.pop()
                compare(loginPageOf(app), page)
                compare(control(page, "accountField").text, "learner")
                compare(control(page, "passwordField").text, "secret")
            }
        }

        function test_onlyTheTopPageReactsToTheSession() {
            testCase.service.on("POST", "/auth/password/send-code", '{"ok":false,"code":1003,"msg":"发送太频繁"}')
            // A page on top that shows nothing itself.
            const app = openApp({ "forgot-password": Qt.resolvedUrl("QuietPage.qml") })
            const page = loginPageOf(app)
            click(page, "forgotPasswordButton")
            compare(app.router.currentLocation, "/forgot-password")

            // An error raised for the page on top is not the login page's to show or clear.
            AuthProviders.authProvider.requestPasswordResetCode("sms", "13800000000")
            tryCompare(AuthProviders.authProvider, "kind", AuthNotifier.Error)
            wait(50 * testTimeFactor) // nothing more: the login page shows nothing
            compare(app.messages.length, 0)
            compare(AuthProviders.authProvider.kind, AuthNotifier.Error)
        }
    }
}
