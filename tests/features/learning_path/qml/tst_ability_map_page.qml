pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Morvane
import Morvane.Test

Item {
    id: root
    width: 1200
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
        id: pageComponent
        AbilityMapPage {}
    }

    ScaledTestCase {
        id: testCase
        name: "AbilityMapPage"
        when: windowShown

        property FakeService service: null

        readonly property var twoPaths: [{ id: 1, code: "core", name: "核心能力" }, { id: 2, code: "algo", title: "算法进阶" }]

        function mapOf(code) {
            return { id: 1, code: code, name: code === "core" ? "核心能力" : "算法进阶", description: "编程的基本功",
                     total_nodes: 5, lit_nodes: 2, progress_percent: 40,
                     abilities: [{ id: 10, name: "输入输出", description: "让程序说话",
                                   nodes: [{ id: 100, name: "print", completed: true },
                                           { id: 101, name: "input", completed: true, locked: true },
                                           { id: 102, name: "文件", locked: true },
                                           { id: 103, name: "格式化", status: 0 },
                                           { id: 104, name: "循环", lit: false, progress_percent: 45 }] }] }
        }

        function bindsOf(list) {
            return { body: JSON.stringify({ ok: true, data: { list: list } }) }
        }

        function init() {
            wait(0)
            // Away from where the cards will show, so none opens by itself.
            mouseMove(root, root.width - 1, root.height - 1)
            testCase.service = createTemporaryObject(serviceComponent, root)
            testCase.service.onOk("GET", "/learningpath/paths", JSON.stringify(testCase.twoPaths))
            testCase.service.onQuery("GET", "/learningpath/map", "pathCode", {
                core: { body: JSON.stringify({ ok: true, data: testCase.mapOf("core") }) },
                algo: { body: JSON.stringify({ ok: true, data: testCase.mapOf("algo") }) } })
            testCase.service.onQuery("GET", "/learningpath/binds", "nodeId", {
                "100": testCase.bindsOf([{ id: 1, question_set_id: 4, require_percent: 60 },
                                         { id: 2, question_set_id: 5, require_percent: 0 }]),
                "101": testCase.bindsOf([]),
                "102": { body: JSON.stringify({ ok: false, code: 500, msg: "服务繁忙" }), status: 500 },
                "103": testCase.bindsOf([]),
                "104": testCase.bindsOf([{ id: 3, question_set_id: 6 }]) })
            testCase.service.onQuery("GET", "/qsets/detail", "id", {
                "4": { body: JSON.stringify({ ok: true, data: { qset: { id: 4, title: "输出练习" }, questions: [] } }) },
                "5": { body: JSON.stringify({ ok: true, data: { id: 5, title: "输入练习" } }) },
                "6": { body: JSON.stringify({ ok: true, data: { id: 6, title: "循环练习" } }) } })
        }

        function cleanup() {
            AppTheme.isDark = false
        }

        function openPage(width, router) {
            const page = createTemporaryObject(pageComponent, root, { width: width, height: 800, router: router })
            tryVerify(() => page.path.kind === LoadKind.Loaded, 3000 * testTimeFactor)
            tryVerify(() => findChild(findChild(page, "nodeCard100"), "bindsLine").text === "绑定题表 2 个", 3000 * testTimeFactor)
            waitForRendering(page)
            return page
        }

        function signedInRouter() {
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go("/learning-path")
            return router
        }

        function node(page, id) {
            return findChild(page, "nodeCard" + id)
        }

        function test_nodeStatusAndColour_data() {
            return [{ tag: "lit", id: 100, status: "已完成", colour: AppTheme.abilityLit, icon: "\ue86c" },
                    { tag: "lit and locked", id: 101, status: "已完成", colour: AppTheme.abilityLit, icon: "\ue86c" },
                    { tag: "locked", id: 102, status: "点击查看题表", colour: AppTheme.abilityLocked, icon: "\ue836" },
                    { tag: "open", id: 103, status: "点击查看题表", colour: AppTheme.abilityOpen, icon: "\ue836" },
                    { tag: "in progress", id: 104, status: "进度 45%", colour: AppTheme.abilityOpen, icon: "\ue836" }]
        }
        function test_nodeStatusAndColour(data) {
            const page = openPage(1200, null)
            const card = node(page, data.id)
            compare(findChild(card, "nodeStatus").text, data.status)
            verify(Qt.colorEqual(card.border.color, data.colour))
            verify(Qt.colorEqual(findChild(card, "nodeIcon").color, data.colour))
            compare(findChild(card, "nodeIcon").text, data.icon)
            compare(card.width, 176)
        }

        function test_boundSetsLines() {
            const page = openPage(1200, null)
            tryCompare(findChild(node(page, 102), "bindsLine"), "text", "题表加载失败", 3000 * testTimeFactor)
            verify(Qt.colorEqual(findChild(node(page, 102), "bindsLine").color, AppTheme.errorRed))
            tryCompare(findChild(node(page, 101), "bindsLine"), "text", "未绑定题表", 3000 * testTimeFactor)
            tryCompare(findChild(node(page, 104), "bindsLine"), "text", "绑定题表 1 个", 3000 * testTimeFactor)
            // One title request per set, none for a node without sets.
            tryVerify(() => testCase.service.count("/qsets/detail") === 3, 3000 * testTimeFactor)
            wait(100 * testTimeFactor) // nothing more: no further title request
            compare(testCase.service.count("/qsets/detail"), 3)
        }

        function test_headerAndPathChoice() {
            const page = openPage(1200, null)
            const list = findChild(page, "mapList")
            compare(list.contentY, list.originY - list.topMargin) // the header shows whole
            const box = findChild(page, "pathBox")
            verify(box.visible)
            verify(!findChild(page, "pathName").visible)
            verify(box.width <= 320)
            compare(box.currentText, "核心能力")
            compare(findChild(findChild(page, "progressChip"), "chipValue").text, "2 / 5")
            compare(findChild(findChild(page, "percentChip"), "chipValue").text, "40%")
            compare(findChild(page, "groupLit").text, "已点亮 0 / 5")
            verify(!findChild(page, "emptyCard").visible)

            box.activated(0) // the path shown: nothing
            wait(100 * testTimeFactor) // nothing more: the path shown is not read again
            compare(testCase.service.count("/learningpath/map"), 1)
            box.activated(1)
            tryVerify(() => page.path.kind === LoadKind.Loaded && page.path.pathCode === "algo", 3000 * testTimeFactor)
            compare(testCase.service.requests("/learningpath/map")[1].query.pathCode, "algo")
            compare(findChild(page, "pathBox").currentText, "算法进阶")
        }

        function test_onePath() {
            testCase.service.onOk("GET", "/learningpath/paths", JSON.stringify([testCase.twoPaths[0]]))
            const one = openPage(1200, null)
            verify(!findChild(one, "pathBox").visible)
            compare(findChild(one, "pathName").text, "核心能力")
        }

        function test_noPaths() {
            testCase.service.onOk("GET", "/learningpath/paths", "[]")
            testCase.service.onOk("GET", "/learningpath/map", "null")
            const none = createTemporaryObject(pageComponent, root, { width: 1200, height: 800 })
            tryVerify(() => none.path.kind === LoadKind.Loaded, 3000 * testTimeFactor)
            compare(findChild(none, "pathName").text, "tavlix_core")
            verify(findChild(none, "emptyCard").visible)
            compare(testCase.service.requests("/learningpath/map")[0].query.pathCode, "tavlix_core")
        }

        function test_errorAndRetry() {
            testCase.service.onSequence("GET", "/learningpath/paths", [
                { body: JSON.stringify({ ok: false, code: 500, msg: "服务繁忙" }), status: 500 },
                { body: JSON.stringify({ ok: true, data: testCase.twoPaths }) }])
            const page = createTemporaryObject(pageComponent, root, { width: 1200, height: 800 })
            tryVerify(() => findChild(page, "mapError").visible, 3000 * testTimeFactor)
            compare(findChild(page, "errorMessage").text, "服务繁忙")
            mouseClick(findChild(page, "retryButton"))
            tryVerify(() => findChild(page, "mapList").visible, 3000 * testTimeFactor)
            compare(page.path.pathCode, "core")
        }

        // Desktop: hovering opens the menu over the card, once; the chosen
        // set's page is pushed.
        function test_desktopMenu() {
            const router = signedInRouter()
            const page = openPage(1200, router)
            const menu = findChild(page, "bindsMenu")
            // The pointer enters the page first: the rail settles its width.
            mouseMove(findChild(page, "mapHeader"), 10, 10)
            waitUntilSteady(() => placeOf(node(page, 101)))
            mouseMove(node(page, 101), 20, 20) // no sets: nothing
            wait(50 * testTimeFactor) // nothing more: no menu opens
            verify(!menu.visible)
            const card = node(page, 100)
            mouseMove(card, 20, 20)
            tryCompare(menu, "opened", true, 2000 * testTimeFactor)
            verify(card.menuOpen)
            compare(menu.parent, card)
            mouseMove(card, 30, 30)
            card.openBindsMenu() // already open: no second menu
            compare(menu.binds.length, 2)
            const first = findChild(menu.contentItem, "bindEntry4")
            const second = findChild(menu.contentItem, "bindEntry5")
            compare(first.height, 48)
            verify(findChild(first, "requirePercent").visible)
            compare(findChild(first, "requirePercent").text, "要求进度 60%")
            verify(!findChild(second, "requirePercent").visible)
            mouseClick(first)
            tryCompare(router, "currentLocation", "/qsets/4", 2000 * testTimeFactor)
            compare(router.stack, ["/learning-path", "/qsets/4"])
        }

        // The menu lies over its card: scrolling the map closes it instead
        // of leaving it where the card was.
        function test_scrollingClosesTheMenu() {
            const page = createTemporaryObject(pageComponent, root, { width: 1200, height: 500 })
            tryVerify(() => node(page, 100) !== null && findChild(node(page, 100), "bindsLine").text === "绑定题表 2 个", 3000 * testTimeFactor)
            waitForRendering(page)
            const list = findChild(page, "mapList")
            const menu = findChild(page, "bindsMenu")
            mouseMove(findChild(page, "mapHeader"), 10, 10)
            waitUntilSteady(() => placeOf(node(page, 100)))
            mouseMove(node(page, 100), 20, 20)
            tryCompare(menu, "opened", true, 2000 * testTimeFactor)
            const before = list.contentY
            mouseWheel(findChild(page, "mapHeader"), 10, 10, 0, -120)
            tryVerify(() => list.contentY > before, 2000 * testTimeFactor, "the map scrolls")
            tryCompare(menu, "opened", false, 2000 * testTimeFactor)
        }

        // Phones: hovering does nothing, a tap opens the sheet.
        function test_mobileSheet() {
            const router = signedInRouter()
            const page = openPage(700, router)
            const card = node(page, 100)
            compare(card.width, 156)
            mouseMove(card, 20, 20)
            wait(50 * testTimeFactor) // nothing more: no hover menu on the narrow page
            verify(!findChild(page, "bindsMenu").visible)
            mouseClick(node(page, 101)) // no sets: no sheet
            wait(50 * testTimeFactor) // nothing more: no sheet opens
            const sheet = findChild(page, "bindsSheet")
            verify(!sheet.visible)
            mouseClick(card)
            tryCompare(sheet, "opened", true, 2000 * testTimeFactor)
            const row = findChild(sheet.contentItem, "sheetEntry5")
            verify(!findChild(row, "requirePercent").visible)
            verify(findChild(findChild(sheet.contentItem, "sheetEntry4"), "requirePercent").visible)
            mouseClick(row)
            tryCompare(router, "currentLocation", "/qsets/5", 2000 * testTimeFactor)
            tryCompare(sheet, "opened", false, 2000 * testTimeFactor)
        }

        // A large map: only the nodes on screen ask for their bound sets, a
        // few at a time; one made ahead of the screen asks once it shows.
        function test_bindsOfTheNodesShown() {
            const groups = []
            for (let g = 1; g <= 30; ++g) {
                const nodes = []
                for (let n = 0; n < 40; ++n)
                    nodes.push({ id: g * 1000 + n, name: "节点" + n })
                groups.push({ id: g, name: "组" + g, nodes: nodes })
            }
            testCase.service.onOk("GET", "/learningpath/map", JSON.stringify({ code: "core", name: "核心能力", abilities: groups }))
            testCase.service.onOk("GET", "/learningpath/binds", JSON.stringify({ list: [] }), 40)
            const page = createTemporaryObject(pageComponent, root, { width: 1200, height: 800 })
            tryVerify(() => page.path.kind === LoadKind.Loaded, 3000 * testTimeFactor)
            const list = findChild(page, "mapList")

            function cardsMade() {
                const made = []
                const walk = item => {
                    if (item.objectName.startsWith("nodeCard"))
                        made.push(item)
                    else
                        for (let i = 0; i < item.children.length; ++i)
                            walk(item.children[i])
                }
                walk(list.contentItem)
                return made
            }
            function onScreen(card) {
                const y = card.mapToItem(list, 0, 0).y
                return y + card.height > 0 && y < list.height
            }
            function askedIds() {
                return testCase.service.requests("/learningpath/binds").map(request => Number(request.query.nodeId))
            }
            function settle() {
                let before = -1
                tryVerify(() => {
                    const now = testCase.service.count("/learningpath/binds")
                    const still = now === before
                    before = now
                    return still && cardsMade().filter(onScreen).every(card => card.binds && !card.binds.loading)
                }, 5000 * testTimeFactor, "every node on screen has its sets")
            }

            settle()
            let asked = askedIds()
            const shown = cardsMade().filter(onScreen).map(card => card.node.id)
            verify(shown.length > 4)
            compare(asked.slice().sort(), shown.slice().sort())
            const ahead = cardsMade().filter(card => !onScreen(card))
            verify(ahead.length > 0, "cards are made ahead of the screen")
            verify(ahead.every(card => card.binds === null))
            compare(testCase.service.mostAtOnce("/learningpath/binds"), 4)

            // A jump far down: the nodes shown there ask, once each; those jumped over never do.
            list.contentY += 3000
            settle()
            asked = askedIds()
            verify(cardsMade().filter(onScreen).every(card => asked.indexOf(card.node.id) >= 0))
            compare(new Set(asked).size, asked.length)
            verify(asked.length < 200, asked.length)
            compare(testCase.service.mostAtOnce("/learningpath/binds"), 4)
        }

        // Nodes wrap into more lines on a narrower page: the view stays at
        // its top, or keeps the node it showed at its top on screen.
        function test_aWidthChangeKeepsThePlace() {
            const groups = []
            for (let g = 1; g <= 6; ++g) {
                const nodes = []
                for (let n = 0; n < 30; ++n)
                    nodes.push({ id: g * 1000 + n, name: "节点" + n, description: n % 3 ? "" : "一段较长的说明文字，占两行" })
                groups.push({ id: g, name: "组" + g, description: "说明" + g, nodes: nodes })
            }
            testCase.service.onOk("GET", "/learningpath/map", JSON.stringify({ code: "core", name: "核心能力", abilities: groups }))
            testCase.service.onOk("GET", "/learningpath/binds", JSON.stringify({ list: [] }))
            const page = createTemporaryObject(pageComponent, root, { width: 1200, height: 800 })
            tryVerify(() => page.path.kind === LoadKind.Loaded, 3000 * testTimeFactor)
            const list = findChild(page, "mapList")
            waitForRendering(page)
            const lines = list.count

            page.width = 700
            tryVerify(() => list.count > lines)
            waitForRendering(page)
            compare(list.contentY, list.originY - list.topMargin)
            page.width = 1200
            tryCompare(list, "count", lines)
            waitForRendering(page)
            compare(list.contentY, list.originY - list.topMargin)

            list.contentY += 2500
            waitForRendering(page)
            const firstNodeAtTop = () => {
                const line = list.itemAtIndex(list.indexAt(list.width / 2, list.contentY + 40))
                const cards = []
                const walk = item => {
                    if (item.objectName.startsWith("nodeCard"))
                        cards.push(item.node.id)
                    else
                        for (let i = 0; i < item.children.length; ++i)
                            walk(item.children[i])
                }
                walk(line)
                return cards[0]
            }
            const shown = firstNodeAtTop()
            verify(shown > 1000)
            for (const width of [700, 1200, 900]) {
                page.width = width
                waitForRendering(page)
                const card = node(page, shown)
                verify(card, width)
                const y = card.mapToItem(list, 0, 0).y
                verify(y + card.height > 0 && y < list.height, width + ": " + y)
            }
        }

        function test_pullToRefreshKeepsThePath() {
            const page = openPage(1200, null)
            const box = findChild(page, "pathBox")
            box.currentIndex = 1
            box.activated(1)
            tryVerify(() => page.path.kind === LoadKind.Loaded && page.path.pathCode === "algo", 3000 * testTimeFactor)
            waitForRendering(page)
            const list = findChild(page, "mapList")
            mouseDrag(list, list.width / 2, 100, 0, 300, Qt.LeftButton, Qt.NoModifier, 20)
            tryVerify(() => testCase.service.count("/learningpath/map") === 3, 3000 * testTimeFactor)
            tryVerify(() => page.path.kind === LoadKind.Loaded, 3000 * testTimeFactor)
            compare(testCase.service.requests("/learningpath/map")[2].query.pathCode, "algo")
        }
    }
}
