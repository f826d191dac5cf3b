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
        AiConversationListPage {
            width: 1200
            height: 800
        }
    }

    property var messages: []

    Connections {
        target: MessageService
        function onRequested(text: string, kind: int, durationMs: int) {
            root.messages = root.messages.concat([{ text: text, kind: kind }])
        }
    }

    ScaledTestCase {
        id: testCase
        name: "AiConversationListPage"
        when: windowShown

        property FakeService service: null
        // 2026-12-01 10:00 in +08:00.
        readonly property real now: Date.parse("2026-12-01T02:00:00Z")

        function init() {
            wait(0)
            testCase.service = createTemporaryObject(serviceComponent, root)
            root.messages = []
        }

        function signIn() {
            testCase.service.onOk("POST", "/auth/login", JSON.stringify({ user: { id: 7, nickname: "小明", vipLevel: "VIP" } }))
            AuthProviders.authProvider.login("learner", "morvane123")
            tryCompare(AuthProviders.authProvider, "kind", AuthNotifier.Authenticated, 3000 * testTimeFactor)
        }

        function ago(minutes) {
            return new Date(testCase.now - minutes * 60000).toISOString()
        }

        function scriptList(list, quota) {
            testCase.service.onOk("GET", "/ai/conversations", JSON.stringify({ list: list }))
            testCase.service.onOk("GET", "/ai/quota", JSON.stringify(quota || { dailyLimit: 6, used: 2, remaining: 4 }))
        }

        function openPage() {
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go("/ai")
            const page = createTemporaryObject(pageComponent, root, { router: router })
            page.pageState.testNowMs = testCase.now
            return page
        }

        function tiles(page) {
            const list = findChild(page, "conversationList")
            const found = []
            for (let i = 0; i < list.contentItem.children.length; ++i) {
                const child = list.contentItem.children[i]
                if (child.objectName === "conversationTile")
                    found.push(child)
            }
            found.sort((a, b) => a.y - b.y)
            return found
        }

        // Opening loads the list and the quota once; what changes within 8 s
        // does not load the quota again, a change after them does.
        function test_quotaRefreshesAtMostEvery8Seconds() {
            signIn()
            scriptList([{ conversationId: "c1", title: "一" }, { conversationId: "c2", title: "二" }])
            testCase.service.onOk("DELETE", "/ai/conversations", "null")
            const page = openPage()
            tryVerify(() => tiles(page).length === 2, 3000 * testTimeFactor)
            wait(50 * testTimeFactor) // nothing more: no second read
            compare(testCase.service.count("/ai/conversations"), 1)
            compare(testCase.service.count("/ai/quota"), 1)

            page.pageState.testNowMs = testCase.now + 7999
            page.pageState.deleteConversation("c2")
            tryVerify(() => tiles(page).length === 1, 3000 * testTimeFactor)
            wait(50 * testTimeFactor) // nothing more: the quota is not read again yet
            compare(testCase.service.count("/ai/quota"), 1)

            page.pageState.testNowMs = testCase.now + 8000
            page.pageState.deleteConversation("c1")
            tryVerify(() => testCase.service.count("/ai/quota") === 2, 3000 * testTimeFactor)
            tryVerify(() => findChild(page, "listEmpty").visible, 3000 * testTimeFactor)
        }

        function test_quotaCardAndTimes() {
            signIn()
            scriptList([
                { conversationId: "c1", title: "九十分钟", scene: "general", updatedAt: ago(90), messageCount: 2,
                  lastMessage: { content: "**上一条**\n`回复`" } },
                { conversationId: "c2", title: "三十小时", scene: "code_review", updatedAt: ago(30 * 60) },
                { conversationId: "c3", title: "三天", scene: "question_help", updatedAt: ago(3 * 24 * 60) },
                { conversationId: "c4", title: "十天", updatedAt: "2026-11-21T09:00:00+08:00" },
                { conversationId: "c5", title: "只有创建时间", createdAt: ago(5) },
                { conversationId: "c6", title: "将来", updatedAt: ago(-30) },
            ], { dailyLimit: 6, used: 6, remaining: 0 })
            const page = openPage()
            tryVerify(() => tiles(page).length === 6, 3000 * testTimeFactor)
            tryVerify(() => findChild(page, "quotaCard").visible, 3000 * testTimeFactor)
            const remaining = findChild(page, "quotaRemaining")
            compare(remaining.text, "0 / 6")
            verify(Qt.colorEqual(remaining.color, AppTheme.errorRed))
            compare(findChild(page, "quotaUsed").text, "6")
            const times = tiles(page).map(t => findChild(t, "tileTime").text)
            compare(times, ["1 小时前", "昨天", "3 天前", "11/21", "5 分钟前", "0 分钟前"])
            compare(findChild(tiles(page)[0], "tileCount").text, "2 条消息")
            compare(findChild(tiles(page)[0], "tilePreview").text, "上一条 回复")

            mouseClick(tiles(page)[1])
            tryCompare(page.router, "currentLocation", "/ai/c2", 1000 * testTimeFactor)
        }

        function test_deleteAsksFirst() {
            signIn()
            scriptList([{ conversationId: "c1", title: "一" }])
            const page = openPage()
            tryVerify(() => tiles(page).length === 1, 3000 * testTimeFactor)
            mouseClick(findChild(tiles(page)[0], "deleteButton"))
            tryVerify(() => page.deleteDialog.opened, 1000 * testTimeFactor)
            mouseClick(findChild(page.deleteDialog, "deleteCancelButton"))
            tryVerify(() => !page.deleteDialog.visible, 1000 * testTimeFactor)
            compare(testCase.service.requests("/ai/conversations").filter(r => r.method === "DELETE").length, 0)

            testCase.service.on("DELETE", "/ai/conversations", JSON.stringify({ ok: false, code: 500, msg: "x" }), 500)
            mouseClick(findChild(tiles(page)[0], "deleteButton"))
            tryVerify(() => page.deleteDialog.opened, 1000 * testTimeFactor)
            mouseClick(findChild(page.deleteDialog, "deleteConfirmButton"))
            tryVerify(() => root.messages.length === 1, 3000 * testTimeFactor)
            compare(root.messages[0].text, "删除失败")
            compare(root.messages[0].kind, MessageService.Error)
            compare(tiles(page).length, 1)
            tryVerify(() => !page.deleteDialog.visible, 1000 * testTimeFactor)

            testCase.service.onOk("DELETE", "/ai/conversations", "null")
            mouseClick(findChild(tiles(page)[0], "deleteButton"))
            tryVerify(() => page.deleteDialog.opened, 1000 * testTimeFactor)
            mouseClick(findChild(page.deleteDialog, "deleteConfirmButton"))
            tryVerify(() => root.messages.length === 2, 3000 * testTimeFactor)
            compare(root.messages[1].text, "删除成功")
            compare(root.messages[1].kind, MessageService.Success)
            const deleted = testCase.service.requests("/ai/conversations").filter(r => r.method === "DELETE")
            compare(deleted[deleted.length - 1].query.id, "c1")
            tryVerify(() => findChild(page, "listEmpty").visible, 1000 * testTimeFactor)
        }

        function test_errorAndRetry() {
            signIn()
            testCase.service.on("GET", "/ai/conversations", JSON.stringify({ ok: false, code: 500, msg: "服务繁忙" }))
            testCase.service.on("GET", "/ai/quota", JSON.stringify({ ok: false, code: 500, msg: "x" }))
            const page = openPage()
            tryVerify(() => findChild(page, "listError").visible, 3000 * testTimeFactor)
            compare(findChild(page, "listErrorText").text, "服务繁忙")
            verify(!findChild(page, "quotaCard").visible)
            scriptList([])
            mouseClick(findChild(page, "retryButton"))
            tryVerify(() => findChild(page, "listEmpty").visible, 3000 * testTimeFactor)
            tryVerify(() => findChild(page, "quotaCard").visible, 3000 * testTimeFactor)
        }
    }
}
