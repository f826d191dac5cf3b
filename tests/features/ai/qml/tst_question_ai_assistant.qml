pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Morvane
import Morvane.Test

Item {
    id: root
    width: 1280
    height: 800

    readonly property var question: ({ id: 1, title: "两数之和", content: "<p>a+b</p>", style: "classic" })

    Component {
        id: serviceComponent
        FakeService {}
    }
    Component {
        id: pageComponent
        QuestionDetailPage {}
    }

    property var messages: []
    Connections {
        target: MessageService
        function onRequested(text: string, kind: int, durationMs: int) {
            root.messages = root.messages.concat([{ text: text, kind: kind, durationMs: durationMs }])
        }
    }

    AppRouter {
        id: router
    }

    ScaledTestCase {
        id: testCase
        name: "QuestionAiAssistant"
        when: windowShown

        property FakeService service: null

        function init() {
            wait(0)
            root.messages = []
            testCase.service = createTemporaryObject(serviceComponent, root)
            router.authPhase = AuthPhase.Authenticated
            router.go("/")
            testCase.service.onOk("GET", "/runs/languages", JSON.stringify({ languages: [{ id: "python3", name: "Python 3" }] }))
            testCase.service.onOk("GET", "/questions/detail", JSON.stringify(root.question))
            testCase.service.onOk("GET", "/ai/conversations/detail", JSON.stringify({ conversation: { title: "两数之和" }, messages: [] }))
            testCase.service.onOk("GET", "/config/ai_quick_questions", JSON.stringify({ questions: [] }))
            testCase.service.onOk("GET", "/ai/quota", JSON.stringify({ remaining: 3 }))
        }

        function openPage(width) {
            const page = createTemporaryObject(pageComponent, root, { id: 1, width: width, height: 800, router: router })
            tryVerify(() => page.loaded, 3000 * testTimeFactor)
            waitForRendering(page)
            return page
        }

        function creations() {
            return testCase.service.requests("/ai/conversations").filter(r => r.method === "POST")
        }

        // Alt+/ twice opens one dialog on one new conversation, titled after
        // the question; the editor's language and code go with each message.
        function test_shortcutOpensOneDialogWithTheQuestionsContext() {
            testCase.service.onOk("POST", "/ai/conversations", JSON.stringify({ conversationId: "c7" }), 200)
            testCase.service.onOk("POST", "/ai/message", JSON.stringify({ userMessage: { id: "m1" }, assistantMessage: { id: "m2" } }))
            const page = openPage(1280)
            page.context.codeController.text = "print(int(input()) + 1)\n"
            findChild(page, "questionBody").forceActiveFocus()
            keyClick(Qt.Key_Slash, Qt.AltModifier)
            keyClick(Qt.Key_Slash, Qt.AltModifier)
            verify(page.pageState.isOpeningAi)
            verify(!findChild(page, "aiButton").enabled)
            tryVerify(() => page.aiDialog.opened, 3000 * testTimeFactor)
            compare(creations().length, 1)
            const created = JSON.parse(creations()[0].body)
            compare(created.questionId, 1)
            compare(created.title, "两数之和")
            compare(page.aiDialog.width, 960)
            compare(page.aiDialog.height, 720)

            // Edits after opening are not seen by the chat.
            page.context.codeController.text = "changed"
            const chat = findChild(page.aiDialog.contentItem, "embeddedChat")
            tryCompare(chat.chat, "kind", LoadKind.Loaded, 3000 * testTimeFactor)
            compare(findChild(chat, "embeddedTitle").text, "AI 助手")
            chat.input.text = "为什么不对？"
            chat.submit()
            tryVerify(() => testCase.service.count("/ai/message") === 1, 3000 * testTimeFactor)
            const body = JSON.parse(testCase.service.requests("/ai/message")[0].body)
            compare(body.conversationId, "c7")
            compare(body.questionId, 1)
            compare(body.code_lang, "Python")
            compare(body.code, "print(int(input()) + 1)\n")

            // Closing clears the flag; a second opening reuses the conversation.
            mouseClick(findChild(chat, "closeButton"))
            tryVerify(() => !page.aiDialog.visible, 2000 * testTimeFactor)
            verify(!page.pageState.isOpeningAi)
            mouseClick(findChild(page, "aiButton"))
            tryVerify(() => page.aiDialog.opened, 3000 * testTimeFactor)
            compare(creations().length, 1)
            page.aiDialog.close()
        }

        function test_serviceDownShowsFailureAndEnablesTheButton() {
            testCase.service.on("POST", "/ai/conversations", "down", 500)
            const page = openPage(1280)
            mouseClick(findChild(page, "aiButton"))
            tryVerify(() => root.messages.length > 0, 3000 * testTimeFactor)
            compare(root.messages[0].text, "打开 AI 助手失败")
            compare(root.messages[0].kind, MessageService.Error)
            verify(!page.aiDialog.visible)
            verify(!page.pageState.isOpeningAi)
            verify(findChild(page, "aiButton").enabled)
        }

        // A page covered while the conversation is made shows neither the
        // dialog nor the failure, and is ready to open again.
        function test_aCoveredPageOpensNothing_data() {
            return [
                { tag: "created", status: 200, body: '{"code":0,"data":{"conversationId":"c9"}}' },
                { tag: "failed", status: 500, body: "down" },
            ]
        }

        function test_aCoveredPageOpensNothing(data) {
            testCase.service.on("POST", "/ai/conversations", data.body, data.status, 300)
            const page = openPage(1280)
            mouseClick(findChild(page, "aiButton"))
            verify(page.pageState.isOpeningAi)
            page.visible = false
            tryVerify(() => !page.pageState.isOpeningAi, 3000 * testTimeFactor)
            wait(100 * testTimeFactor) // nothing more: the hidden page opens no dialog
            verify(!page.aiDialog.visible)
            compare(root.messages.length, 0)
        }

        function test_phonesGetATallSheet() {
            testCase.service.onOk("POST", "/ai/conversations", JSON.stringify({ conversationId: "c8" }))
            const page = openPage(600)
            page.pageState.openAiAssistant()
            tryVerify(() => page.aiDialog.opened, 3000 * testTimeFactor)
            compare(page.aiDialog.width, root.width)
            compare(page.aiDialog.height, root.height * 0.96)
            page.aiDialog.close()
        }
    }
}
