pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Morvane
import Morvane.Test

Item {
    id: root
    width: 1000
    height: 900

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
            readonly property alias view: routerView
            property var messages: []
            anchors.fill: parent

            RouterView {
                id: routerView
                anchors.fill: parent
                router: app.router
            }

            SnackBarHost {}

            Connections {
                target: MessageService
                function onRequested(text: string, kind: int, durationMs: int) {
                    app.messages = app.messages.concat([{ text: text, kind: kind }])
                }
            }
        }
    }

    ScaledTestCase {
        id: testCase
        name: "RegisterAndResetPages"
        when: windowShown

        property FakeService service: null

        function init() {
            wait(0)
            testCase.service = createTemporaryObject(serviceComponent, root)
        }

        function openApp() {
            const app = createTemporaryObject(appComponent, root, { router: RouterProviders.appRouterProvider })
            tryCompare(app.router, "currentLocation", "/login")
            tryVerify(() => currentPage(app) && currentPage(app).objectName === "loginPage")
            return app
        }

        function currentPage(app) {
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

        function bodyOf(path) {
            const sent = testCase.service.requests(path)
            verify(sent.length > 0, path)
            return JSON.parse(sent[sent.length - 1].body)
        }

        function test_registerSignsTheNewAccountIn() {
            testCase.service.onOk("POST", "/auth/sms/send", '{"cooldown":45}')
            testCase.service.on("POST", "/auth/register",
                                '{"ok":true,"data":{"user":{"id":9,"nickname":"新同学","vipLevel":"FREE"}}}')
            const app = openApp()
            mouseClick(control(currentPage(app), "registerButton"))
            tryVerify(() => currentPage(app).objectName === "registerPage")
            const page = currentPage(app)
            compare(app.router.stack, ["/register"])

            typeInto(page, "phoneField", " 13800000000")
            mouseClick(control(page, "sendCodeButton"))
            tryCompare(control(page, "sendCodeButton"), "text", "45s")
            verify(!control(page, "sendCodeButton").enabled)
            compare(app.messages[app.messages.length - 1].text, "验证码已发送")

            // Letters never reach the code field.
            typeInto(page, "codeField", "123456")
            keyClick("x")
            compare(control(page, "codeField").text, "123456")
            typeInto(page, "usernameField", "newkid")
            typeInto(page, "passwordField", "secret1")
            typeInto(page, "confirmationField", "secret")
            mouseClick(control(page, "registerButton"))
            compare(control(page, "confirmationFieldError").text, "两次密码输入不一致")
            compare(testCase.service.count("/auth/register"), 0)

            const confirmation = control(page, "confirmationField")
            confirmation.forceActiveFocus()
            confirmation.cursorPosition = confirmation.length
            keyClick("1")
            keyClick(Qt.Key_Return) // done on the last field submits
            tryCompare(app.router, "currentLocation", "/")
            const body = bodyOf("/auth/register")
            compare(body.phone, "13800000000")
            compare(body.username, "newkid")
            compare(body.password, "secret1")
            compare(body.smsCode, "123456")
        }

        function test_resetLeadsBackToTheSameLoginPage() {
            testCase.service.onSequence("POST", "/auth/password/reset", [
                { body: '{"ok":false,"code":1005,"msg":"验证码已过期"}', status: 200 },
                { body: '{"ok":true}', status: 200 }])
            const app = openApp()
            const login = currentPage(app)
            mouseClick(control(login, "forgotPasswordButton"))
            tryVerify(() => currentPage(app).objectName === "forgotPasswordPage")
            const page = currentPage(app)

            mouseClick(control(page, "emailChip"))
            compare(control(page, "identifierField").placeholderText, "请输入注册邮箱")
            typeInto(page, "identifierField", "kid@example.cn")
            typeInto(page, "codeField", "123456")
            typeInto(page, "newPasswordField", "abcdefghi1")
            typeInto(page, "confirmationField", "abcdefghi1")
            mouseClick(control(page, "resetButton"))
            // Refused: one red message, from this page only; the fields stay.
            tryVerify(() => testCase.service.count("/auth/password/reset") === 1)
            tryVerify(() => app.messages.length === 1)
            wait(50 * testTimeFactor) // nothing more: no second message
            compare(app.messages.length, 1)
            compare(app.messages[0].text, "验证码已过期")
            compare(app.messages[0].kind, MessageService.Error)
            compare(control(page, "newPasswordField").text, "abcdefghi1")
            compare(bodyOf("/auth/password/reset").channel, "email")

            mouseClick(control(page, "resetButton"))
            tryCompare(app.router, "stack", ["/login"])
            compare(currentPage(app), login)
            compare(app.messages[app.messages.length - 1].text, "密码重置成功，请重新登录")
        }
    }
}
