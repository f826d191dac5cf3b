import QtQuick
import QtQuick.Controls
import QtTest
import Morvane
import Morvane.Test

Item {
    id: root
    width: 1280
    height: 800

    readonly property var questions: ({
        "1": { id: 1, title: "两数之和", content: "<p>a&amp;b</p><ul><li>item</li></ul>", style: "classic",
               difficulty: "medium", tags: ["入门"], inputData: "1 2", outputData: "3", commentCount: 4 },
        "2": { id: 2, title: "AI 练习", content: "<p>ai</p>", style: "with_ai_right", difficulty: "9" },
        "3": { id: 3, title: "查看目录", content: "<p>pwd</p>", style: " Shell ", difficulty: "easy" },
        "4": { id: 4, title: "编程小课堂", content: "<p>a&amp;b</p><ul><li>item</li></ul>", style: "news",
               commentCount: 7, isFavorited: true }
    })

    FakeService {
        id: service
    }

    Component {
        id: pageComponent
        QuestionDetailPage {}
    }

    Component {
        id: stackComponent
        StackView {}
    }

    TextEdit {
        id: clipboardReader
        visible: false
    }

    TestCase {
        id: testCase
        name: "QuestionDetailPage"
        when: windowShown

        function init() {
            service.reset()
            service.onOk("GET", "/runs/languages", JSON.stringify({ languages: [{ id: "python3", name: "Python 3" }] }))
        }

        function scriptDetail(question) {
            service.onOk("GET", "/questions/detail", JSON.stringify(question))
        }

        function openPage(question, width) {
            testCase.scriptDetail(question)
            const page = createTemporaryObject(pageComponent, root, { id: question.id, width: width, height: 800 })
            verify(page !== null)
            tryVerify(() => page.loaded, 3000)
            return page
        }

        function visibleChild(page, name) {
            const child = findChild(page, name)
            return child !== null && child.visible ? child : null
        }

        function test_layouts_data() {
            return [
                { tag: "classic desktop", question: "1", width: 1280, layout: "splitLayout", share: 0.4, badge: "" },
                { tag: "classic phone", question: "1", width: 400, layout: "tabLayout", badge: "" },
                { tag: "ai desktop", question: "2", width: 1280, layout: "splitLayout", share: 0.4, badge: "" },
                { tag: "ai tablet", question: "2", width: 900, layout: "splitLayout", share: 0.4, badge: "" },
                { tag: "ai phone", question: "2", width: 400, layout: "tabLayout", badge: "AI 工作区" },
                { tag: "shell desktop", question: "3", width: 1280, layout: "workspaceLayout", share: 0.3,
                  badge: "命令行实训" },
                { tag: "shell phone", question: "3", width: 400, layout: "tabLayout", badge: "命令行实训" },
                { tag: "news desktop", question: "4", width: 1280, layout: "readingLayout" },
                { tag: "news phone", question: "4", width: 400, layout: "readingLayout" }
            ]
        }
        function test_layouts(data) {
            const page = openPage(root.questions[data.question], data.width)
            const layout = visibleChild(page, data.layout)
            verify(layout !== null, "layout " + data.layout)
            for (const other of ["splitLayout", "workspaceLayout", "tabLayout", "readingLayout"]) {
                if (other !== data.layout)
                    verify(visibleChild(page, other) === null, other + " is shown too")
            }
            if (data.share !== undefined) {
                const side = findChild(layout, "questionSide")
                fuzzyCompare(side.width / (layout.width - 1), data.share, 0.01)
                verify(findChild(layout, "layoutDivider").width === 1)
            }
            if (data.badge !== undefined) {
                const badge = visibleChild(page, "panelStyleBadge")
                compare(badge ? findChild(badge, "styleBadgeText").text : "", data.badge)
            }
            // The header: question tab buttons on phones, the difficulty pill wider up.
            const phone = data.width < 768
            compare(visibleChild(page, "codeTabButton") !== null, phone)
            compare(visibleChild(page, "headerDifficultyBadge") !== null, !phone)
            verify(visibleChild(page, "favoriteButton") !== null)
        }

        function test_shellPhoneCodeTabHoldsTheTerminalPanel() {
            const page = openPage(root.questions["3"], 400)
            mouseClick(findChild(page, "codeTabButton"))
            tryVerify(() => findChild(page, "codeTab").visible)
            verify(findChild(findChild(page, "codeTab"), "shellSlot") !== null)
        }

        function test_questionPanelShowsContentAndSamples() {
            const page = openPage(root.questions["1"], 1280)
            const content = findChild(page, "questionContent")
            verify(content.selectByMouse && content.readOnly)
            const text = content.getText(0, content.length)
            verify(text.indexOf("a&b") >= 0 && text.indexOf("item") > 0, text)
            compare(findChild(findChild(page, "sampleInput"), "sampleText").text, "1 2")
            compare(findChild(findChild(page, "sampleOutput"), "sampleText").text, "3")
            compare(findChild(page, "scaffoldTitle").text, "两数之和")
            const stars = findChild(findChild(page, "headerDifficultyBadge"), "difficultyStars")
            compare(Array.from(stars.children).filter(child => child.icon !== undefined).length, 3)
        }

        function test_titleBeforeTheQuestionLoads() {
            service.onOk("GET", "/questions/detail", JSON.stringify(root.questions["1"]), 300)
            const page = createTemporaryObject(pageComponent, root, { id: 1, width: 1280, height: 800 })
            compare(findChild(page, "scaffoldTitle").text, "题目详情")
            verify(findChild(page, "questionLoading").visible)
            verify(visibleChild(page, "favoriteButton") === null)
            verify(visibleChild(page, "shortcutHelpButton") !== null)
            tryCompare(findChild(page, "scaffoldTitle"), "text", "两数之和", 3000)
        }

        function test_copyPutsThePlainTextOnTheClipboard() {
            const page = openPage(root.questions["4"], 1280)
            compare(findChild(page, "favoriteState").text, "已收藏")
            compare(findChild(page, "commentCount").text, "评论 7")
            mouseClick(findChild(page, "copyQuestionButton"))
            clipboardReader.text = ""
            clipboardReader.paste()
            compare(clipboardReader.text, "编程小课堂\n\na&b\n- item")
        }

        function test_favouriteToggles() {
            service.onOk("POST", "/questions/favorite", "null")
            const page = openPage(root.questions["1"], 1280)
            const icon = findChild(page, "favoriteIcon")
            const outlined = icon.icon
            mouseClick(findChild(page, "favoriteButton"))
            tryVerify(() => icon.icon !== outlined, 3000)
            compare(service.count("/questions/favorite"), 1)
        }

        function test_errorViewRetries() {
            service.onSequence("GET", "/questions/detail", [
                { body: JSON.stringify({ ok: false, code: 404, msg: "题目不存在" }), status: 200 },
                { body: JSON.stringify({ ok: true, code: 0, data: root.questions["1"] }), status: 200 }
            ])
            const page = createTemporaryObject(pageComponent, root, { id: 1, width: 1280, height: 800 })
            tryVerify(() => findChild(page, "retryButton") !== null, 3000)
            compare(findChild(page, "errorMessage").text, "题目不存在")
            mouseClick(findChild(page, "retryButton"))
            tryVerify(() => page.loaded, 3000)
            verify(findChild(page, "retryButton") === null)
            compare(service.count("/questions/detail"), 2)
        }

        function test_shortcutsActOnlyOnTheVisibleTopPage() {
            const stack = createTemporaryObject(stackComponent, root, { width: 1280, height: 800 })
            testCase.scriptDetail(root.questions["1"])
            const below = stack.push(pageComponent, { id: 1 }, StackView.Immediate)
            const top = stack.push(pageComponent, { id: 1 }, StackView.Immediate)
            tryVerify(() => top.loaded && below.loaded, 3000)
            const belowHelp = findChild(below, "shortcutHelpDialog")
            const topHelp = findChild(top, "shortcutHelpDialog")

            keyClick(Qt.Key_F1)
            tryVerify(() => topHelp.opened)
            verify(!belowHelp.visible)
            topHelp.close()
            tryVerify(() => !topHelp.visible)

            // A hidden page reacts to nothing either.
            top.visible = false
            keyClick(Qt.Key_F1)
            wait(50)
            verify(!topHelp.visible)
        }

        function test_shortcutsLeaveTheTerminalAlone() {
            const page = openPage(root.questions["3"], 1280)
            const help = findChild(page, "shortcutHelpDialog")
            const terminal = Qt.createQmlObject(
                "import QtQuick; Item { objectName: 'terminalView'; width: 10; height: 10 }", page)
            terminal.forceActiveFocus()
            keyClick(Qt.Key_F1)
            wait(50)
            verify(!help.visible)
            terminal.destroy()
            findChild(page, "questionBody").forceActiveFocus()
            keyClick(Qt.Key_F1)
            tryVerify(() => help.opened)
            help.close()
        }

        function test_runShortcutRunsTheEditorCode() {
            service.onOk("POST", "/runs", JSON.stringify({ taskId: "t-1" }))
            service.onOk("GET", "/runs/status", JSON.stringify({ status: "done", output: "3" }))
            const page = openPage(root.questions["1"], 1280)
            keyClick(Qt.Key_Return, Qt.AltModifier)
            tryVerify(() => service.count("/runs") === 1, 3000)
            const body = JSON.parse(service.requests("/runs")[0].body)
            compare(body.lang, "python3")
            verify(body.input === undefined)
        }
    }
}
