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
        id: audioComponent
        FakeAudioPlayers {}
    }
    Component {
        id: routerComponent
        AppRouter {}
    }
    Component {
        id: pageComponent
        AiChatPage {
            width: 1200
            height: 800
        }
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
        name: "AiChatPage"
        when: windowShown

        property FakeService service: null
        property FakeAudioPlayers audio: null

        readonly property string reply: "## 思路\n\n用 `#include <iostream>` 引入 **头文件**，然后写代码。\n\n"
                                        + "```cpp\n#include <iostream>\nint main() { std::vector<int> v; }\n```\n\n> 先试一试"

        function init() {
            wait(0)
            testCase.service = createTemporaryObject(serviceComponent, root)
            testCase.audio = createTemporaryObject(audioComponent, root)
            root.messages = []
            AppTheme.isDark = false
        }

        function cleanup() {
            AppTheme.isDark = false
        }

        function signIn(level) {
            testCase.service.onOk("POST", "/auth/login",
                                  JSON.stringify({ user: { id: 7, nickname: "小明", vipLevel: level } }))
            AuthProviders.authProvider.login("learner", "morvane123")
            tryCompare(AuthProviders.authProvider, "kind", AuthNotifier.Authenticated, 3000 * testTimeFactor)
        }

        function scriptChat(messages) {
            testCase.service.onOk("GET", "/ai/conversations/detail", JSON.stringify({
                conversation: { conversationId: "c1", title: "两数之和" }, messages: messages }))
            testCase.service.onOk("GET", "/config/ai_quick_questions",
                                  JSON.stringify({ questions: ["这道题考察什么？", "我的代码哪里错了？", "给我一个提示"] }))
            testCase.service.onOk("GET", "/ai/quota", JSON.stringify({ dailyLimit: 6, used: 1, remaining: 5 }))
        }

        function openPage(properties) {
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            const props = Object.assign({ conversationId: "c1", router: router }, properties || {})
            const page = createTemporaryObject(pageComponent, root, props)
            verify(page)
            return page
        }

        function openLoaded(messages, properties) {
            scriptChat(messages)
            const page = openPage(properties)
            tryCompare(page.chat, "kind", LoadKind.Loaded, 3000 * testTimeFactor)
            return page
        }

        function assistant(id, content) {
            return { id: id, role: "assistant", content: content }
        }

        function bubbles(page) {
            const list = findChild(page, "messageList")
            const found = []
            for (let i = 0; i < list.contentItem.children.length; ++i) {
                const child = list.contentItem.children[i]
                if (child.messageId !== undefined)
                    found.push(child)
            }
            found.sort((a, b) => a.index - b.index)
            return found
        }

        function bubbleOf(page, id) {
            return bubbles(page).find(b => b.messageId === id)
        }

        // The parts of a reply that show an item of this name.
        function visibleIn(bubble, name) {
            const found = []
            const parts = findChild(bubble, "replyParts")
            for (let i = 0; i < parts.children.length; ++i) {
                const item = findChild(parts.children[i], name)
                if (item && item.visible)
                    found.push(item)
            }
            return found
        }

        function typeAndSend(page, text) {
            const input = findChild(page, "chatInput")
            input.forceActiveFocus()
            input.text = text
            keyClick(Qt.Key_Return)
        }

        function sentBodies() {
            return testCase.service.requests("/ai/message").map(r => JSON.parse(r.body))
        }

        function test_blankTextIsNotSent() {
            const page = openLoaded([])
            typeAndSend(page, "   \n  ")
            wait(100 * testTimeFactor) // nothing more: nothing is sent
            compare(testCase.service.count("/ai/message"), 0)
            compare(findChild(page, "chatInput").text, "   \n  ")
        }

        // Enter sends, Shift+Enter breaks the line; while the tutor answers
        // the input, the send button and the chips are disabled and the
        // placeholder shows the message's first 14 characters.
        function test_enterSendsAndControlsWaitForTheReply() {
            const page = openLoaded([assistant("m1", "你好")])
            testCase.service.onOk("POST", "/ai/message", JSON.stringify({
                userMessage: { id: "m2", role: "user", content: "x" },
                assistantMessage: { id: "m3", role: "assistant", content: "答" } }), 400)
            const input = findChild(page, "chatInput")
            input.forceActiveFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Return, Qt.ShiftModifier)
            keyClick(Qt.Key_B)
            compare(input.text, "a\nb")
            compare(testCase.service.count("/ai/message"), 0)

            const longText = "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉戌亥" + "  \n  ABCDEFGH"
            input.text = longText
            keyClick(Qt.Key_Return)
            compare(input.text, "")
            tryCompare(page, "isSending", true, 1000 * testTimeFactor)
            verify(!input.enabled)
            verify(!findChild(page, "sendButton").enabled)
            compare(findChild(page, "sendButton").text, "发送中")
            tryVerify(() => findChild(page, "quickPromptChip") !== null, 2000 * testTimeFactor)
            verify(!findChild(page, "quickPromptChip").enabled)
            tryVerify(() => bubbleOf(page, "temp") !== undefined, 1000 * testTimeFactor)
            compare(findChild(bubbleOf(page, "temp"), "sendingText").text, "一二三四五六七八九十甲乙丙丁...发送中")

            tryCompare(page, "isSending", false, 3000 * testTimeFactor)
            verify(input.enabled)
            tryVerify(() => bubbleOf(page, "m3") !== undefined, 1000 * testTimeFactor)
            verify(bubbleOf(page, "temp") === undefined)
            compare(sentBodies()[0].content, longText.trim())
            // Without a question's context only the conversation and the text go.
            compare(Object.keys(sentBodies()[0]).sort(), ["content", "conversationId"])
        }

        function test_quickQuestionsShowTwoChipsAndSendContext() {
            const page = openLoaded([], { promptContext: { questionId: 101, language: " CPP17 ", code: "  int x;\n" } })
            testCase.service.onOk("POST", "/ai/message", JSON.stringify({
                userMessage: { id: "m2" }, assistantMessage: { id: "m3", content: "答" } }))
            tryVerify(() => findChild(page, "quickQuestions").visible, 2000 * testTimeFactor)
            const row = findChild(page, "quickQuestions")
            const chips = []
            const repeater = row.contentItem.children[0]
            for (let i = 0; i < repeater.children.length; ++i) {
                if (repeater.children[i].objectName === "quickPromptChip")
                    chips.push(repeater.children[i])
            }
            compare(chips.map(c => c.text), ["这道题考察什么？", "我的代码哪里错了？"])
            const input = findChild(page, "chatInput")
            input.text = "留着"
            mouseClick(chips[1])
            tryVerify(() => testCase.service.count("/ai/message") === 1, 2000 * testTimeFactor)
            const body = sentBodies()[0]
            compare(body.content, "我的代码哪里错了？")
            compare(body.questionId, 101)
            compare(body.code_lang, "C++")
            compare(body.code, "  int x;\n")
            compare(input.text, "留着")
        }

        function test_normalizeCodeLang_data() {
            return [
                { tag: "python3", given: "python3", sent: "Python" },
                { tag: "c", given: "C11", sent: "C" },
                { tag: "cpp17 in capitals", given: "  CPP17 ", sent: "C++" },
                { tag: "c++", given: "c++", sent: "C++" },
                { tag: "js", given: "JS", sent: "JavaScript" },
                { tag: "golang", given: "golang", sent: "Go" },
                { tag: "rust", given: "rust", sent: "Rust" },
                { tag: "java", given: "Java", sent: "Java" },
                { tag: "other keeps case", given: " Kotlin ", sent: "Kotlin" },
                { tag: "blank", given: "   ", sent: "" },
            ]
        }
        function test_normalizeCodeLang(data) {
            const page = openLoaded([])
            compare(page.pageState.normalizeCodeLang(data.given), data.sent)
        }

        // "#include <iostream>" stays whole, inline and in a code block.
        function test_markdownKeepsCodeAsWritten() {
            const page = openLoaded([assistant("m1", testCase.reply)])
            tryVerify(() => bubbleOf(page, "m1") !== undefined, 2000 * testTimeFactor)
            const bubble = bubbleOf(page, "m1")
            const code = visibleIn(bubble, "codeText")[0]
            compare(code.text, "#include <iostream>\nint main() { std::vector<int> v; }")
            compare(code.font.family, AppTheme.monoFontFamily)
            const texts = visibleIn(bubble, "replyText").map(prose => prose.getText(0, prose.length))
            verify(texts[0].indexOf("用 #include <iostream> 引入 头文件，然后写代码。") >= 0, texts[0])
            compare(texts[texts.length - 1].trim(), "先试一试")

            mouseClick(findChild(bubble, "copyButton"))
            compare(root.messages[0].text, "已复制到剪贴板")
            compare(root.messages[0].durationMs, 1000)
        }

        // A reply of over a million characters and thousands of code blocks:
        // the list makes only the pieces near the screen, the pieces meet as
        // one bubble, and the last says the reply was cut.
        function test_longReplyIsLaidOutAsItComesIntoView() {
            const block = "先看 `vector<int>`。\n\n```cpp\n" + "std::cout << v[i] << '\\n';\n".repeat(8) + "```\n\n"
            const page = openLoaded([{ id: "m1", role: "user", content: "讲讲" }, assistant("m2", block.repeat(4500))])
            const list = findChild(page, "messageList")
            tryVerify(() => bubbles(page).length > 0, 3000 * testTimeFactor)
            verify(list.count > 100, list.count)
            verify(bubbles(page).length < 40, bubbles(page).length)
            const pieces = () => bubbles(page).filter(b => b.messageId === "m2")
            // The list opens at the end: the last piece, with the actions and the cut line.
            tryVerify(() => pieces().some(b => b.lastPart), 3000 * testTimeFactor)
            const last = pieces().find(b => b.lastPart)
            verify(findChild(last, "copyButton").visible)
            verify(findChild(last, "replyCut").visible)
            compare(findChild(last, "replyCut").text, "内容过长，仅显示前一部分")
            list.positionViewAtIndex(50, ListView.Center)
            tryVerify(() => pieces().some(b => !b.firstPart && !b.lastPart), 3000 * testTimeFactor)
            const middle = pieces().find(b => !b.firstPart && !b.lastPart)
            verify(!findChild(middle, "copyButton").visible)
            verify(!findChild(middle, "replyCut").visible)
            list.positionViewAtBeginning()
            tryVerify(() => pieces().some(b => b.firstPart), 3000 * testTimeFactor)
            verify(bubbles(page).length < 40, bubbles(page).length)
        }

        // A long conversation opens with its latest reply whole on screen,
        // though the bubbles' heights are known only once they are made.
        function test_longConversationOpensAtItsEnd() {
            const messages = []
            for (let k = 0; k < 300; ++k)
                messages.push(k % 2 === 0 ? { id: "m" + k, role: "user", content: "第 " + k + " 个问题" }
                                          : assistant("m" + k, k % 6 === 5 ? testCase.reply : "- 次数已知用 `for`；\n- 条件决定用 `while`。"))
            const page = openLoaded(messages)
            const list = findChild(page, "messageList")
            tryVerify(() => bubbleOf(page, "m299") !== undefined, 3000 * testTimeFactor)
            waitForRendering(page)
            tryVerify(() => {
                const last = bubbleOf(page, "m299")
                return last !== undefined && last.mapToItem(list, 0, last.height).y <= list.height - list.bottomMargin + 1
            }, 3000 * testTimeFactor, "the last reply ends on screen")
            verify(list.atYEnd)
        }

        function test_readAloudNeedsSvip_data() {
            return [{ tag: "free", level: "FREE" }, { tag: "vip", level: "VIP" }]
        }
        function test_readAloudNeedsSvip(data) {
            signIn(data.level)
            const page = openLoaded([assistant("m1", "你好")])
            tryVerify(() => bubbleOf(page, "m1") !== undefined, 2000 * testTimeFactor)
            mouseClick(findChild(bubbleOf(page, "m1"), "ttsButton"))
            tryVerify(() => page.svipDialog.opened, 1000 * testTimeFactor)
            compare(testCase.service.count("/ai/tts"), 0)
            mouseClick(findChild(page.svipDialog, "dismissButton"))
            tryVerify(() => !page.svipDialog.visible, 1000 * testTimeFactor)
        }

        // One message plays at a time; "停止" stops it, and so does the end
        // of the sound.
        function test_svipPlaysAndStops() {
            signIn("SVIP")
            const page = openLoaded([assistant("m1", "第一段"), assistant("m2", "第二段")])
            testCase.service.onOk("POST", "/ai/tts", JSON.stringify({ url: testCase.service.origin + "/res/a.wav" }))
            tryVerify(() => bubbleOf(page, "m2") !== undefined, 2000 * testTimeFactor)
            const first = findChild(bubbleOf(page, "m1"), "ttsButton")
            const second = findChild(bubbleOf(page, "m2"), "ttsButton")
            mouseClick(first)
            tryCompare(first, "text", "停止", 2000 * testTimeFactor)
            compare(testCase.audio.lastUrl, testCase.service.origin + "/res/a.wav")
            compare(JSON.parse(testCase.service.requests("/ai/tts")[0].body).text, "第一段")
            mouseClick(second)
            tryCompare(second, "text", "停止", 2000 * testTimeFactor)
            compare(first.text, "朗读")
            mouseClick(second)
            compare(second.text, "朗读")
            verify(!testCase.audio.playing)
            mouseClick(first)
            tryCompare(first, "text", "停止", 2000 * testTimeFactor)
            testCase.audio.finish()
            compare(first.text, "朗读")
        }

        // A sound that never starts fails when its time is up, not before.
        function test_playbackThatNeverStartsFails() {
            signIn("SVIP")
            const page = openLoaded([assistant("m1", "第一段")])
            testCase.service.onOk("POST", "/ai/tts", JSON.stringify({ url: testCase.service.origin + "/res/a.wav" }))
            testCase.audio.autoStart = false
            page.pageState.playStartTimeoutMs = 300
            tryVerify(() => bubbleOf(page, "m1") !== undefined, 2000 * testTimeFactor)
            const button = findChild(bubbleOf(page, "m1"), "ttsButton")
            mouseClick(button)
            tryCompare(testCase.audio, "playCount", 1, 2000 * testTimeFactor)
            compare(button.text, "生成中")
            verify(!button.enabled)
            tryCompare(button, "text", "朗读", 2000 * testTimeFactor)
            compare(root.messages[root.messages.length - 1].text, "语音播放失败，请稍后重试")
            compare(root.messages[root.messages.length - 1].durationMs, 4000)

            testCase.service.onOk("POST", "/ai/tts", JSON.stringify({ url: "" }))
            mouseClick(button)
            tryVerify(() => root.messages[root.messages.length - 1].text === "语音生成失败，请稍后重试", 2000 * testTimeFactor)
            compare(testCase.audio.playCount, 1)
        }

        function test_quotaRefusalOpensTheDialog() {
            const page = openLoaded([])
            testCase.service.on("POST", "/ai/message",
                                JSON.stringify({ ok: false, code: 429, msg: "今日次数已用完" }), 429)
            typeAndSend(page, "为什么超时？")
            tryVerify(() => page.quotaDialog.opened, 3000 * testTimeFactor)
            compare(findChild(page.quotaDialog, "dialogBody").text,
                    "今日次数已用完\n\n升级 VIP/SVIP 可获得更高每日使用额度与更完整的 AI 权限。")
            compare(testCase.service.count("/ai/quota"), 1)
            compare(root.messages.filter(m => m.kind === MessageService.Error).length, 0)
            // The learner's text comes back, and the placeholder is gone.
            compare(findChild(page, "chatInput").text, "为什么超时？")
            compare(page.chat.count, 0)
            mouseClick(findChild(page.quotaDialog, "upgradeButton"))
            tryCompare(page.router, "currentLocation", "/membership/price", 1000 * testTimeFactor)
        }

        function test_otherFailureShowsRedSnackBar() {
            const page = openLoaded([])
            testCase.service.on("POST", "/ai/message", JSON.stringify({ ok: false, code: 500, msg: "服务繁忙" }))
            typeAndSend(page, "为什么超时？")
            tryVerify(() => root.messages.length > 0, 3000 * testTimeFactor)
            compare(root.messages[0].text, "服务繁忙")
            compare(root.messages[0].kind, MessageService.Error)
            verify(!page.quotaDialog.visible)
            compare(findChild(page, "chatInput").text, "为什么超时？")
        }

        function test_loadErrorAndRetry() {
            testCase.service.on("GET", "/ai/conversations/detail", JSON.stringify({ ok: false, code: 404, msg: "对话不存在" }))
            const page = openPage()
            tryVerify(() => findChild(page, "chatError").visible, 3000 * testTimeFactor)
            compare(findChild(page, "chatErrorText").text, "对话不存在")
            compare(findChild(page, "pageTitle").text, "AI 对话")
            scriptChat([assistant("m1", "你好")])
            mouseClick(findChild(page, "retryButton"))
            tryCompare(page.chat, "kind", LoadKind.Loaded, 3000 * testTimeFactor)
            compare(findChild(page, "pageTitle").text, "\u2068两数之和\u2069")
            compare(testCase.service.count("/ai/conversations/detail"), 2)
        }

        function test_embeddedHeaderAndEmptyState() {
            const page = openLoaded([], { embedded: true, title: "AI 助手" })
            compare(findChild(page, "embeddedTitle").text, "AI 助手")
            verify(findChild(page, "chatEmpty").visible)
            let closed = 0
            page.closeRequested.connect(() => ++closed)
            mouseClick(findChild(page, "closeButton"))
            compare(closed, 1)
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
            const page = openLoaded([{ id: "m0", role: "user", content: "怎么做？" }, assistant("m1", testCase.reply)])
            tryVerify(() => bubbleOf(page, "m1") !== undefined, 2000 * testTimeFactor)
            tryVerify(themeSettled, defaultTimeout, "the theme's colours fade in")
            waitForRendering(page)
            const image = grabImage(page)
            const palette = data.dark ? AppTheme.dark : AppTheme.light
            compare(image.pixel(page.width - 2, page.height / 2), palette.pageBackground)
            const reply = bubbleOf(page, "m1")
            verify(Qt.colorEqual(reply.fill, data.dark ? "#374151" : "#F1F3F5"))
            verify(Qt.colorEqual(visibleIn(reply, "codeText")[0].color, data.dark ? "#FFFFFF" : "#DE000000"))
            compare(findChild(bubbleOf(page, "m0"), "userText").color, AppTheme.onColor)
        }
    }
}
