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

    // The window's theme switch as the root window has it.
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
        FamilyPage {
            height: 800
        }
    }

    Component {
        id: inviteComponent
        InviteCodePage {
            width: 767
            height: 800
        }
    }

    // Reads the clipboard back as a paste would.
    TextEdit {
        id: pasteTarget
        visible: false
    }

    property var messages: []

    Connections {
        target: MessageService
        function onRequested(text: string, kind: int, durationMs: int) {
            root.messages = root.messages.concat([{ text: text, kind: kind, durationMs: durationMs }])
        }
    }

    ScaledTestCase {
        id: testCase
        name: "FamilyPage"
        when: windowShown

        property FakeService service: null

        function init() {
            // Pages of the previous test go before their holders do.
            wait(0)
            testCase.service = createTemporaryObject(serviceComponent, root)
            root.messages = []
            AppTheme.isDark = false
        }

        function cleanup() {
            AppTheme.isDark = false
        }

        function signIn() {
            testCase.service.onOk("POST", "/auth/login", '{"user":{"id":7,"nickname":"小明","vipLevel":"VIP"}}')
            AuthProviders.authProvider.login("learner", "morvane123")
            tryCompare(AuthProviders.authProvider, "kind", AuthNotifier.Authenticated, 3000 * testTimeFactor)
        }

        function scriptMembers(parents, children) {
            testCase.service.onOk("GET", "/family/parents", JSON.stringify({ list: parents }))
            testCase.service.onOk("GET", "/family/children", JSON.stringify(children))
        }

        function openPage(width, signedOut) {
            const router = createTemporaryObject(routerComponent, root)
            // While the session is unsettled every place but the sign-in screens is the splash.
            if (!signedOut)
                router.setAuthPhase(AuthPhase.Authenticated)
            router.go("/family")
            const page = createTemporaryObject(pageComponent, root, { width: width, router: router })
            verify(page)
            return page
        }

        function visibleChild(item, name) {
            const found = findChild(item, name)
            return found && found.visible ? found : null
        }

        // The section titles and card names of the list, top to bottom.
        function listTexts(page) {
            const list = findChild(page, "memberList")
            const rows = []
            const children = list.contentItem.children
            for (let i = 0; i < children.length; ++i) {
                const title = findChild(children[i], "sectionTitle")
                const card = findChild(children[i], "memberCard")
                if (!card)
                    continue
                const y = children[i].y
                if (title.visible)
                    rows.push({ y: y, text: title.text })
                rows.push({ y: y + 0.5, text: findChild(card, "memberName").text
                                             + " | " + findChild(card, "memberBoundAt").text })
            }
            rows.sort((a, b) => a.y - b.y)
            return rows.map(row => row.text)
        }

        function test_signedOut_data() {
            return [{ tag: "767", width: 767 }, { tag: "1200", width: 1200 }]
        }

        function test_signedOut(data) {
            testCase.service.on("GET", "/users/me", '{"ok":false,"code":401,"msg":"请先登录"}', 401)
            const page = openPage(data.width, true)
            tryCompare(AuthProviders.authProvider, "kind", AuthNotifier.Unauthenticated, 3000 * testTimeFactor)
            verify(visibleChild(page, "signedOutView"))
            verify(!visibleChild(page, "generateQrButton"))
            verify(!visibleChild(page, "helpButton"))
            verify(!visibleChild(page, "familyInfoCard"))
            mouseClick(findChild(page, "loginButton"))
            compare(page.router.currentLocation, "/login")
            compare(testCase.service.count("/family/children"), 0)
        }

        function test_membersBySection_data() {
            const mum = { id: 12, nickname: "妈妈", createdAt: "2024-03-05T08:00:00" }
            const dad = { bindingId: 13, nickname: "", relationType: 1 }
            const child = { bindingId: 11, nickname: "小红", relationType: 2, boundAt: 1709625600000 }
            return [
                { tag: "both at 767", width: 767, parents: [mum], children: [child],
                  rows: ["家长成员", "\u2068妈妈\u2069 | 绑定时间：2024/3/5", "孩子成员", "\u2068小红\u2069 | 绑定时间："
                         + Qt.formatDate(new Date(1709625600000), "yyyy/M/d")] },
                { tag: "parents only at 1200", width: 1200, parents: [mum, dad], children: [],
                  rows: ["家长成员", "\u2068妈妈\u2069 | 绑定时间：2024/3/5", "未命名成员 | 暂无绑定时间"] },
            ]
        }

        function test_membersBySection(data) {
            signIn()
            scriptMembers(data.parents, data.children)
            const page = openPage(data.width)
            tryVerify(() => visibleChild(page, "memberList") !== null, 3000 * testTimeFactor)
            waitForRendering(page)
            compare(listTexts(page), data.rows)
            verify(visibleChild(page, "generateQrButton"))
            verify(visibleChild(page, "familyInfoCard"))
        }

        function test_emptyAndError() {
            signIn()
            testCase.service.onOk("GET", "/family/parents", "[]")
            testCase.service.onOk("GET", "/family/children", "null")
            const page = openPage(1200)
            tryVerify(() => visibleChild(page, "membersEmpty") !== null, 3000 * testTimeFactor)
            tryCompare(page, "kind", LoadKind.Loaded)
            testCase.service.on("GET", "/family/children", '{"ok":false,"code":500,"msg":"服务繁忙"}')
            page.members.reload()
            tryVerify(() => visibleChild(page, "membersError") !== null, 3000 * testTimeFactor)
            compare(findChild(page, "errorMessage").text, "服务繁忙")
            scriptMembers([{ id: 12, nickname: "妈妈" }], [])
            mouseClick(findChild(findChild(page, "membersError"), "errorButton"))
            tryVerify(() => visibleChild(page, "memberList") !== null, 3000 * testTimeFactor)
        }

        function test_unbind_data() {
            return [
                { tag: "success at 767", width: 767, reply: '{"ok":true}', text: "解绑成功", kind: MessageService.Success },
                { tag: "refused at 1200", width: 1200, reply: '{"ok":false,"code":4004,"msg":"绑定关系不存在"}',
                  text: "解绑失败，请稍后重试", kind: MessageService.Error },
            ]
        }

        function test_unbind(data) {
            signIn()
            scriptMembers([{ id: 12, nickname: "妈妈" }], [])
            testCase.service.on("POST", "/family/unbind", data.reply)
            const page = openPage(data.width)
            tryVerify(() => visibleChild(page, "memberList") !== null, 3000 * testTimeFactor)
            waitForRendering(page)
            const card = findChild(findChild(page, "memberList"), "memberCard")

            // "取消" sends nothing.
            mouseClick(findChild(card, "unbindButton"))
            tryCompare(page.unbindDialog, "opened", true)
            compare(findChild(page.unbindDialog.contentItem, "unbindText").text, "确定要解除与 \u2068妈妈\u2069 的家庭绑定关系吗？")
            mouseClick(findChild(page.unbindDialog.footer, "unbindCancelButton"))
            tryCompare(page.unbindDialog, "visible", false)
            compare(testCase.service.count("/family/unbind"), 0)

            mouseClick(findChild(card, "unbindButton"))
            tryCompare(page.unbindDialog, "opened", true)
            compare(page.unbindDialog.nickname, "妈妈")
            mouseClick(findChild(page.unbindDialog.footer, "unbindConfirmButton"))
            tryCompare(root, "messages", [{ text: data.text, kind: data.kind, durationMs: 4000 }], 3000 * testTimeFactor)
            compare(JSON.parse(testCase.service.requests("/family/unbind")[0].body), { bindingId: 12 })
            // Only a success reloads the list.
            compare(testCase.service.count("/family/children"), data.kind === MessageService.Success ? 2 : 1)
        }

        function test_qrDialogCopiesTheCodeAndStays_data() {
            return [
                { tag: "payload at 767", width: 767, payload: "https://x/bind?c=AB12CD", expiresIn: 599,
                  qr: "https://x/bind?c=AB12CD", minutes: 9 },
                { tag: "empty payload at 1200", width: 1200, payload: "", expiresIn: 900, qr: "AB12CD", minutes: 10 },
            ]
        }

        function test_qrDialogCopiesTheCodeAndStays(data) {
            signIn()
            scriptMembers([], [])
            testCase.service.onOk("POST", "/family/bindingsinvite",
                                  JSON.stringify({ inviteCode: "AB12CD", qrPayload: data.payload, expiresIn: data.expiresIn }))
            const page = openPage(data.width)
            tryVerify(() => visibleChild(page, "membersEmpty") !== null, 3000 * testTimeFactor)
            mouseClick(findChild(page, "generateQrButton"))
            tryCompare(page.qrDialog, "opened", true, 3000 * testTimeFactor)
            compare(findChild(page.qrDialog.contentItem, "bindingQrCode").text, data.qr)
            verify(findChild(page.qrDialog.contentItem, "bindingQrCode").encoded)
            compare(findChild(page.qrDialog.contentItem, "bindingQrValidity").text,
                    "有效期 10 分钟（剩余约 " + data.minutes + " 分钟）")

            mouseClick(findChild(page.qrDialog.footer, "bindingQrCopyButton"))
            pasteTarget.text = ""
            pasteTarget.paste()
            compare(pasteTarget.text, "AB12CD")
            compare(root.messages, [{ text: "邀请码已复制", kind: MessageService.Plain, durationMs: 4000 }])
            wait(50 * testTimeFactor) // nothing more: copying leaves the dialog open
            verify(page.qrDialog.opened)
            mouseClick(findChild(page.qrDialog.footer, "bindingQrCloseButton"))
            tryCompare(page.qrDialog, "visible", false)
        }

        function test_backLeadsToTheProfileHub() {
            signIn()
            scriptMembers([], [])
            const page = openPage(1200)
            verify(!visibleChild(page, "backButton"))
            page.router.go("/me")
            page.router.push("/family")
            tryVerify(() => visibleChild(page, "backButton") !== null)
            // The rail settles its width first.
            waitUntilSteady(() => placeOf(findChild(page, "backButton")))
            mouseClick(findChild(page, "backButton"))
            compare(page.router.currentLocation, "/me")
        }

        function test_helpDialog() {
            signIn()
            scriptMembers([], [])
            const page = openPage(1200)
            mouseClick(findChild(page, "helpButton"))
            const help = findChild(page, "helpDialog")
            tryCompare(help, "opened", true)
            compare(help.title, "家庭绑定使用说明")
            mouseClick(findChild(help.footer, "helpCloseButton"))
            tryCompare(help, "visible", false)
        }

        // The page in each theme: its ground, cards and text follow the palette.
        function test_themes_data() {
            return [
                { tag: "light", dark: false },
                { tag: "dark", dark: true },
                { tag: "system", dark: Application.styleHints.colorScheme === Qt.Dark },
            ]
        }

        function test_themes(data) {
            signIn()
            scriptMembers([{ id: 12, nickname: "妈妈" }], [])
            AppTheme.isDark = data.dark
            const page = openPage(1200)
            tryVerify(() => visibleChild(page, "memberList") !== null, 3000 * testTimeFactor)
            tryVerify(themeSettled, defaultTimeout, "the theme's colours fade in")
            waitForRendering(page)
            const palette = data.dark ? AppTheme.dark : AppTheme.light
            const card = findChild(findChild(page, "memberList"), "memberCard")
            compare(card.color, palette.card)
            compare(findChild(card, "memberName").color, palette.foreground)
            const image = grabImage(page)
            compare(image.pixel(page.width - 4, page.height - 4), palette.pageBackground)
        }

        function test_invitePageShowsCodeAndCopiesIt() {
            signIn()
            testCase.service.onOk("POST", "/family/bindingsinvite",
                                  JSON.stringify({ inviteCode: "AB12CD", qrPayload: "https://x/bind?c=AB12CD", expiresIn: 30 }))
            const page = createTemporaryObject(inviteComponent, root)
            tryVerify(() => visibleChild(page, "inviteContent") !== null, 3000 * testTimeFactor)
            compare(findChild(page, "inviteQrCode").text, "https://x/bind?c=AB12CD")
            compare(findChild(page, "inviteQrCode").errorCorrection, QrCodeView.M)
            compare(findChild(page, "inviteCodeText").text, "AB12CD")
            const remaining = findChild(page, "remainingLabel")
            verify(remaining.text.startsWith("有效期剩余：00:"))
            compare(remaining.color, AppTheme.errorRed)
            mouseClick(findChild(page, "copyCodeButton"))
            pasteTarget.text = ""
            pasteTarget.paste()
            compare(pasteTarget.text, "AB12CD")
            compare(root.messages, [{ text: "邀请码已复制", kind: MessageService.Plain, durationMs: 2000 }])
        }
    }
}
