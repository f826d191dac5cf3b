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

    TextMetrics {
        id: metrics
    }

    TextEdit {
        id: clipboardReader
        visible: false
    }

    // Snack bars the page asked for, newest last.
    property var messages: []
    Connections {
        target: MessageService
        function onRequested(text: string, kind: int, durationMs: int) {
            root.messages = root.messages.concat([{ text: text, isError: kind === MessageService.Error }])
        }
    }

    AppRouter {
        id: router
    }

    ScaledTestCase {
        id: testCase
        name: "QuestionDetailPage"
        when: windowShown

        function init() {
            root.messages = []
            router.authPhase = AuthPhase.Authenticated
            router.go("/")
            service.reset()
            service.onOk("GET", "/runs/languages", JSON.stringify({ languages: [{ id: "python3", name: "Python 3" }] }))
        }

        function scriptDetail(question) {
            service.onOk("GET", "/questions/detail", JSON.stringify(question))
        }

        function openPage(question, width, extra) {
            testCase.scriptDetail(question)
            const properties = Object.assign({ id: question.id, width: width, height: 800 }, extra || {})
            const page = createTemporaryObject(pageComponent, root, properties)
            verify(page !== null)
            tryVerify(() => page.loaded, 3000 * testTimeFactor)
            // The header's buttons are placed after the first frame; clicks wait for it.
            waitForRendering(page)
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
            tryVerify(() => visibleChild(page, "codeTabButton") !== null)
            mouseClick(findChild(page, "codeTabButton"))
            tryVerify(() => findChild(page, "codeTab").visible)
            // The panel is made when the tab first shows; on a busy machine a frame later.
            tryVerify(() => findChild(findChild(page, "codeTab"), "shellPanel") !== null)
        }

        // A change of width class moves the parts instead of making them
        // again: the terminal's controller, the editor and the typed answer
        // are the same objects at every width.
        function test_partsOutliveAChangeOfWidthClass_data() {
            return [{ tag: "shell", question: "3" }, { tag: "classic", question: "1" }]
        }
        function test_partsOutliveAChangeOfWidthClass(data) {
            const page = openPage(root.questions[data.question], 1280)
            const editor = findChild(page, "codeEditorText")
            const answer = findChild(page, "answerField")
            const panel = findChild(page, "shellPanel")
            const controller = panel ? panel.controller : null
            answer.text = "typed answer"
            for (const width of [767, 900, 1280]) {
                page.width = width
                tryVerify(() => visibleChild(page, width < 768 ? "tabLayout" : data.question === "3"
                                                               ? "workspaceLayout" : "splitLayout") !== null)
                verify(findChild(page, "codeEditorText") === editor, "editor at " + width)
                verify(findChild(page, "answerField") === answer, "answer at " + width)
                compare(answer.text, "typed answer")
                if (controller)
                    verify(findChild(page, "shellPanel").controller === controller, "terminal at " + width)
            }
        }

        // Items named `name` that show on screen, under `item`.
        function shownNamed(item, name) {
            let found = []
            for (const child of Array.from(item.children)) {
                if (!child.visible)
                    continue
                if (child.objectName === name)
                    found.push(child)
                found = found.concat(shownNamed(child, name))
            }
            return found
        }

        // Phones: one language menu and run button, above the connection bar,
        // on both tabs of the shell panel.
        function test_shellPhoneRunRowSitsAboveTheConnectionBar() {
            const page = openPage(root.questions["3"], 400)
            mouseClick(findChild(page, "codeTabButton"))
            const panel = findChild(page, "shellPanel")
            tryVerify(() => panel.visible)
            // The panel's rows are laid out in the frame after it shows.
            waitForRendering(page)
            const ip = findChild(panel, "sshIpField")
            for (const tab of [0, 1]) {
                panel.currentTab = tab
                const buttons = shownNamed(page, "runButton")
                compare(buttons.length, 1, "run buttons on tab " + tab)
                compare(shownNamed(page, "languageMenu").length, 1, "language menus on tab " + tab)
                const button = buttons[0]
                verify(button.mapToItem(page, 0, 0).y + button.height <= ip.mapToItem(page, 0, 0).y,
                       "run button above the bar on tab " + tab)
            }
        }

        // Widths where controls used to be cut: every button of the answer
        // box inside it, the run input as wide as its hint.
        function test_controlsKeepTheirRoom_data() {
            return [
                { tag: "shell workspace", question: "3", width: 1200 },
                { tag: "shell tablet", question: "3", width: 800 },
                { tag: "classic tablet", question: "1", width: 800 },
                { tag: "phone", question: "1", width: 360 }
            ]
        }
        function test_controlsKeepTheirRoom(data) {
            const page = openPage(root.questions[data.question], data.width, { qsetId: 9, router: router })
            const box = findChild(page, "answerSubmitSection")
            waitForRendering(page)
            for (const name of ["previousQuestionButton", "nextQuestionButton", "submitAnswerButton"]) {
                const button = findChild(box, name)
                const corner = button.mapToItem(box, button.width, button.height)
                verify(button.mapToItem(box, 0, 0).x >= 0 && corner.x <= box.width && corner.y <= box.height,
                       name + " inside the answer box")
            }
            const previous = findChild(box, "previousQuestionButton")
            verify(findChild(box, "questionNavigation").width >= 2 * previous.width + 8, "both neighbour buttons whole")
            const input = findChild(page, "runInputField")
            metrics.font = input.font
            metrics.text = input.placeholderText
            verify(input.width - input.leftPadding - input.rightPadding >= metrics.advanceWidth, "run input hint fits")
        }

        // Widened from a phone while its code tab is hidden, the run input
        // takes the desktop width, as it does when the page opens wide.
        function test_runInputWidensWithThePage() {
            const page = openPage(root.questions["1"], 767)
            const input = findChild(page, "runInputField")
            verify(!input.visible, "the code tab is hidden")
            page.width = 1280
            tryVerify(() => visibleChild(page, "splitLayout") !== null)
            waitForRendering(page)
            tryCompare(input, "width", 280, 2000 * testTimeFactor)
        }

        // WCAG contrast of `front` on `back`, the front laid over the back.
        function contrast(front, back) {
            const over = c => Qt.rgba(c.r * c.a + back.r * (1 - c.a), c.g * c.a + back.g * (1 - c.a),
                                      c.b * c.a + back.b * (1 - c.a), 1)
            const channel = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
            const luminance = c => 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
            const a = luminance(over(front)), b = luminance(back)
            return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05)
        }

        // The difficulty pill's label stays readable on the pill in both themes.
        function test_difficultyPillReadsInBothThemes_data() {
            return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
        }
        function test_difficultyPillReadsInBothThemes(data) {
            AppTheme.isDark = data.dark
            const page = openPage(root.questions["1"], 1280)
            const pill = findChild(page, "headerDifficultyBadge")
            const label = findChild(pill, "difficultyLabel")
            tryVerify(themeSettled, defaultTimeout, "the theme's colours fade in")
            const bar = AppTheme.topBarBackground
            const fill = Qt.rgba(pill.color.r * pill.color.a + bar.r * (1 - pill.color.a),
                                 pill.color.g * pill.color.a + bar.g * (1 - pill.color.a),
                                 pill.color.b * pill.color.a + bar.b * (1 - pill.color.a), 1)
            verify(contrast(label.color, fill) >= 3, "contrast " + contrast(label.color, fill))
            AppTheme.isDark = false
        }

        // The content's blocks are made by a list view: items of the visual tree.
        function itemNamed(item, name) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                const found = child.objectName === name ? child : itemNamed(child, name)
                if (found)
                    return found
            }
            return null
        }

        function test_questionPanelShowsContentAndSamples() {
            const page = openPage(root.questions["1"], 1280)
            tryVerify(() => itemNamed(findChild(page, "questionContent"), "htmlText") !== null)
            const content = itemNamed(findChild(page, "questionContent"), "htmlText")
            verify(content.selectByMouse && content.readOnly)
            const text = content.getText(0, content.length)
            verify(text.indexOf("a&b") >= 0 && text.indexOf("item") > 0, text)
            compare(findChild(findChild(page, "sampleInput"), "sampleText").text, "1 2")
            compare(findChild(findChild(page, "sampleOutput"), "sampleText").text, "3")
            for (const box of ["sampleInput", "sampleOutput"])
                compare(findChild(findChild(page, box), "sampleHeading").font.weight, Font.Bold)
            compare(findChild(page, "scaffoldTitle").text, "两数之和")
            const stars = findChild(findChild(page, "headerDifficultyBadge"), "difficultyStars")
            compare(Array.from(stars.children).filter(child => child.icon !== undefined).length, 3)
        }

        // Opened from a set, the page offers the way back to it, on phones too.
        function test_backArrowLeadsBackToWhereTheLearnerCameFrom_data() {
            return [{ tag: "desktop", width: 1280 }, { tag: "phone", width: 400 }]
        }
        function test_backArrowLeadsBackToWhereTheLearnerCameFrom(data) {
            const alone = openPage(root.questions["1"], data.width, { router: router })
            verify(visibleChild(alone, "backButton") === null, "nothing to go back to")
            alone.destroy()
            router.push("/qsets/9")
            router.push("/questions/1?qsetId=9")
            const page = openPage(root.questions["1"], data.width, { qsetId: 9, router: router })
            const back = visibleChild(page, "backButton")
            verify(back !== null)
            mouseClick(back)
            compare(router.currentLocation, "/qsets/9")
        }

        function test_titleBeforeTheQuestionLoads() {
            service.onOk("GET", "/questions/detail", JSON.stringify(root.questions["1"]), 300)
            const page = createTemporaryObject(pageComponent, root, { id: 1, width: 1280, height: 800 })
            compare(findChild(page, "scaffoldTitle").text, "题目详情")
            verify(findChild(page, "questionLoading").visible)
            verify(visibleChild(page, "favoriteButton") === null)
            verify(visibleChild(page, "shortcutHelpButton") !== null)
            tryCompare(findChild(page, "scaffoldTitle"), "text", "两数之和", 3000 * testTimeFactor)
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
            tryVerify(() => service.count("/questions/favorite") === 1, 5000 * testTimeFactor)
            tryVerify(() => icon.icon !== outlined, 5000 * testTimeFactor)
        }

        function test_errorViewRetries() {
            service.onSequence("GET", "/questions/detail", [
                { body: JSON.stringify({ ok: false, code: 404, msg: "题目不存在" }), status: 200 },
                { body: JSON.stringify({ ok: true, code: 0, data: root.questions["1"] }), status: 200 }
            ])
            const page = createTemporaryObject(pageComponent, root, { id: 1, width: 1280, height: 800 })
            tryVerify(() => findChild(page, "retryButton") !== null, 3000 * testTimeFactor)
            compare(findChild(page, "errorMessage").text, "题目不存在")
            mouseClick(findChild(page, "retryButton"))
            tryVerify(() => page.loaded, 3000 * testTimeFactor)
            verify(findChild(page, "retryButton") === null)
            compare(service.count("/questions/detail"), 2)
        }

        function test_shortcutsActOnlyOnTheVisibleTopPage() {
            const stack = createTemporaryObject(stackComponent, root, { width: 1280, height: 800 })
            testCase.scriptDetail(root.questions["1"])
            const below = stack.push(pageComponent, { id: 1 }, StackView.Immediate)
            const top = stack.push(pageComponent, { id: 1 }, StackView.Immediate)
            tryVerify(() => top.loaded && below.loaded, 3000 * testTimeFactor)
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
            wait(50 * testTimeFactor) // nothing more: the hidden page opens no help
            verify(!topHelp.visible)
            stack.clear(StackView.Immediate)
        }

        function test_shortcutsLeaveTheTerminalAlone() {
            const page = openPage(root.questions["3"], 1280)
            const help = findChild(page, "shortcutHelpDialog")
            const terminal = Qt.createQmlObject(
                "import QtQuick; Item { objectName: 'terminalView'; width: 10; height: 10 }", page)
            terminal.forceActiveFocus()
            keyClick(Qt.Key_F1)
            wait(50 * testTimeFactor) // nothing more: the terminal keeps F1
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
            tryVerify(() => service.count("/runs") === 1, 3000 * testTimeFactor)
            const body = JSON.parse(service.requests("/runs")[0].body)
            compare(body.lang, "python3")
            verify(body.input === undefined)
        }

        function test_runShowsTheOutputAndClears() {
            service.onOk("POST", "/runs", JSON.stringify({ taskId: "t-1" }))
            service.onSequence("GET", "/runs/status", [
                { body: JSON.stringify({ ok: true, data: { status: "running" } }) },
                { body: JSON.stringify({ ok: true, data: { status: "Accepted", output: "3\n" } }) }
            ])
            const page = openPage(root.questions["1"], 1280)
            const output = findChild(page, "outputText")
            const runButton = findChild(page, "runButton")
            compare(output.text, "点击\"运行\"执行代码")
            compare(findChild(page, "outputLabel").text, "输出")
            verify(!findChild(page, "clearOutputButton").visible)

            const input = findChild(page, "runInputField")
            input.forceActiveFocus()
            keyClick(Qt.Key_1)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_2)
            const idleWidth = runButton.width
            mouseClick(runButton)
            compare(runButton.text, "运行中...")
            compare(runButton.width, idleWidth) // the header does not shift
            verify(!runButton.enabled && !input.enabled)
            tryCompare(output, "text", "正在执行...", 3000 * testTimeFactor)
            tryCompare(output, "text", "3\n", 6000 * testTimeFactor)
            compare(JSON.parse(service.requests("/runs")[0].body).input, "1 2")
            const badge = findChild(page, "runBadge")
            verify(badge.visible)
            compare(findChild(badge, "runBadgeText").text, "完成")
            verify(findChild(page, "submitOutputButton").visible)
            compare(runButton.text, "运行")

            mouseClick(findChild(page, "clearOutputButton"))
            compare(output.text, "点击\"运行\"执行代码")
            verify(!badge.visible)
            compare(input.text, "1 2")
        }

        function test_submitAnswers_data() {
            return [
                { tag: "in a set", qsetId: 9, completedSet: false, next: true, back: false },
                { tag: "set completed", qsetId: 9, completedSet: true, next: false, back: true },
                { tag: "outside a set", qsetId: null, completedSet: false, next: false, back: false },
                { tag: "phone in a set", qsetId: 9, completedSet: false, next: true, back: false, width: 400 }
            ]
        }
        function test_submitAnswers(data) {
            const question = Object.assign({ rewardPoints: 5 }, root.questions["1"])
            const page = openPage(question, data.width || 1280, { qsetId: data.qsetId, router: router })
            const answer = findChild(page, "answerField")
            const submit = findChild(page, "submitAnswerButton")
            compare(answer.placeholderText, "请输入答案（支持多行）")
            const previous = findChild(page, "previousQuestionButton")
            compare(previous.visible, data.qsetId !== null)
            if (previous.visible)
                verify(findChild(page, "questionNavigation").width >= previous.width * 2)

            // Blanks only: a message and nothing sent.
            answer.forceActiveFocus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Space)
            mouseClick(submit)
            compare(root.messages[root.messages.length - 1].text, "请输入答案后再提交")
            compare(service.count("/submissions/judge"), 0)

            service.on("POST", "/submissions/judge", JSON.stringify({
                ok: true, msg: "回答正确",
                data: { correct: true, firstCorrect: true, completedSet: data.completedSet, points: 0 }
            }), 200, 100)
            answer.forceActiveFocus()
            keyClick(Qt.Key_3)
            keyClick(Qt.Key_Return)
            compare(page.pageState.answerText, "  3\n")
            mouseClick(submit)
            // On phones the verdict shows in the code tab.
            compare(page.tabIndex, data.width ? 1 : 0)
            verify(!submit.enabled && !answer.enabled)
            compare(findChild(page, "outputLabel").text, "判题结果")
            const dialog = findChild(page, "judgeSuccessDialog")
            tryVerify(() => dialog.opened, 3000 * testTimeFactor)
            compare(JSON.parse(service.requests("/submissions/judge")[0].body).answer, "3")
            compare(findChild(page, "outputText").text, "")
            compare(findChild(findChild(page, "runBadge"), "runBadgeText").text, "通过")
            verify(page.pageState.isSuccessDialogShown)
            compare(dialog.pointsLine, "恭喜积分增加 +5")
            compare(dialog.message, "回答正确")
            const fireworks = findChild(dialog.background, "fireworks")
            verify(fireworks.running)
            verify(!fireworks.enabled)
            const buttons = dialog.contentItem
            compare(findChild(buttons, "dialogNextQuestionButton").visible, data.next)
            compare(findChild(buttons, "dialogBackToSetButton").visible, data.back)
            verify(findChild(buttons, "dialogContinueButton").visible)

            if (data.back) {
                mouseClick(findChild(buttons, "dialogBackToSetButton"))
                compare(router.currentLocation, "/qsets/9")
            } else if (data.next) {
                let asked = 0
                page.nextQuestionRequested.connect(() => asked++)
                mouseClick(findChild(buttons, "dialogNextQuestionButton"))
                compare(asked, 1)
            } else {
                mouseClick(findChild(buttons, "dialogContinueButton"))
            }
            tryVerify(() => !dialog.visible)
            verify(!page.pageState.isSuccessDialogShown)
        }

        function test_dialogClosedByEscapeOpensAgainForTheNextVerdict() {
            service.on("POST", "/submissions/judge", JSON.stringify({ ok: true, msg: "回答正确", correct: true }))
            const page = openPage(root.questions["1"], 1280)
            const dialog = findChild(page, "judgeSuccessDialog")
            page.pageState.answerText = "3"
            page.onSubmit()
            tryVerify(() => dialog.opened, 3000 * testTimeFactor)
            verify(dialog.pointsLine === "")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !dialog.visible)
            verify(!page.pageState.isSuccessDialogShown)
            page.onSubmit()
            tryVerify(() => dialog.opened, 3000 * testTimeFactor)
            dialog.close()
        }

        function test_wrongAnswerShowsARedMessage_data() {
            return [
                { tag: "service message", msg: "答案错误", shown: "答案错误" },
                { tag: "empty message", msg: "", shown: "答案不正确" }
            ]
        }
        function test_wrongAnswerShowsARedMessage(data) {
            service.on("POST", "/submissions/judge",
                       JSON.stringify({ ok: false, code: 400, msg: data.msg, correct: false }), 400)
            const page = openPage(root.questions["1"], 1280)
            page.pageState.answerText = "4"
            page.onSubmit()
            tryCompare(findChild(findChild(page, "runBadge"), "runBadgeText"), "text", "未通过", 3000 * testTimeFactor)
            compare(root.messages[root.messages.length - 1], { text: data.shown, isError: true })
            verify(!findChild(page, "judgeSuccessDialog").visible)
        }

        // The run state is shared: a page under another one neither speaks
        // nor opens its dialog for a run of the page on top.
        function test_onlyTheTopPageAnswersTheRunState() {
            const stack = createTemporaryObject(stackComponent, root, { width: 1280, height: 800 })
            testCase.scriptDetail(root.questions["1"])
            const below = stack.push(pageComponent, { id: 1 }, StackView.Immediate)
            const top = stack.push(pageComponent, { id: 1 }, StackView.Immediate)
            tryVerify(() => top.loaded && below.loaded, 3000 * testTimeFactor)
            verify(top.pageState.active && !below.pageState.active)

            service.on("POST", "/submissions/judge",
                       JSON.stringify({ ok: false, code: 400, msg: "答案错误", correct: false }), 400)
            top.pageState.answerText = "4"
            top.onSubmit()
            tryVerify(() => !top.context.runBusy, 3000 * testTimeFactor)
            tryVerify(() => root.messages.some(message => message.isError))
            wait(50 * testTimeFactor) // nothing more: the page below shows no second message
            compare(root.messages.filter(message => message.isError).length, 1)

            service.on("POST", "/submissions/judge", JSON.stringify({ ok: true, msg: "回答正确", correct: true }))
            top.onSubmit()
            tryVerify(() => findChild(top, "judgeSuccessDialog").opened, 3000 * testTimeFactor)
            verify(!findChild(below, "judgeSuccessDialog").visible)
            verify(!below.pageState.isSuccessDialogShown)
            findChild(top, "judgeSuccessDialog").close()
            stack.clear(StackView.Immediate)
        }

        // The SSH panel's messages reach the snack bar.
        function test_shellPanelMessagesReachTheScreen() {
            const page = openPage(root.questions["3"], 1280)
            const ip = findChild(page, "sshIpField")
            ip.forceActiveFocus()
            ip.selectAll()
            keyClick(Qt.Key_Delete)
            compare(ip.text, "")
            mouseClick(findChild(page, "sshConnectButton"))
            compare(root.messages[root.messages.length - 1], { text: "请输入目标 IP", isError: false })
            mouseClick(findChild(page, "sshCopyButton"))
            compare(root.messages[root.messages.length - 1].text, "请先选中终端内容")
        }

        // After a correct answer that earned points the rail shows the new total.
        function test_pointsEarnedRefreshTheRailScore() {
            service.onOk("POST", "/auth/login", '{"user":{"id":7,"nickname":"小明","vipLevel":"VIP"}}')
            AuthProviders.authProvider.login("learner", "morvane123")
            tryCompare(AuthProviders.authProvider, "kind", AuthNotifier.Authenticated, 3000 * testTimeFactor)
            service.onSequence("GET", "/users/stats", [
                { body: JSON.stringify({ ok: true, data: { score: 10 } }) },
                { body: JSON.stringify({ ok: true, data: { score: 15 } }) }
            ])
            service.onOk("POST", "/submissions/judge",
                         JSON.stringify({ correct: true, firstCorrect: true, points: 5 }))
            const page = openPage(Object.assign({ rewardPoints: 5 }, root.questions["1"]), 1400)
            const score = findChild(page, "railScore")
            tryCompare(score, "text", "积分：10", 3000 * testTimeFactor)
            page.pageState.answerText = "3"
            page.onSubmit()
            tryVerify(() => findChild(page, "judgeSuccessDialog").opened, 3000 * testTimeFactor)
            tryCompare(score, "text", "积分：15", 3000 * testTimeFactor)
            findChild(page, "judgeSuccessDialog").close()
            AuthProviders.authProvider.signOut()
        }
    }
}
