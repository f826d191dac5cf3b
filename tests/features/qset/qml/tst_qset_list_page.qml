pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Morvane
import Morvane.Test

Item {
    id: root
    width: 1400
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
        QSetListPage {
            height: 800
        }
    }

    ScaledTestCase {
        id: testCase
        name: "QSetListPage"
        when: windowShown

        property FakeService service: null

        function init() {
            // Pages of the previous test go before their holders do.
            wait(0)
            testCase.service = createTemporaryObject(serviceComponent, root)
        }

        function cleanup() {
            if (SidebarNotifier.collapsed)
                SidebarNotifier.toggle()
        }

        // One reply page of `count` sets numbered from `first`; the
        // descriptions vary so the cards differ in height.
        function listPage(first, count, page, hasNext) {
            const list = []
            for (let id = first; id < first + count; ++id)
                list.push({ id: id, title: "题表 " + id, description: "说明".repeat(1 + (id % 4) * 12),
                            difficulty: 1 + id % 5, questionCount: id })
            return JSON.stringify({ list: list, total: 99, page: page, hasNext: hasNext })
        }

        function sets(list, page, hasNext) {
            return JSON.stringify({ list: list, total: list.length, page: page, hasNext: hasNext })
        }

        function reply(data, delayMs) {
            return { body: JSON.stringify({ ok: true, code: 0, msg: "ok", data: JSON.parse(data) }),
                     delayMs: delayMs || 0 }
        }

        function openPage(width, extra) {
            const page = createTemporaryObject(pageComponent, root, Object.assign({ width: width }, extra || {}))
            verify(page)
            tryVerify(() => page.list.kind === LoadKind.Loaded, 3000 * testTimeFactor)
            return page
        }

        function control(page, name) {
            const item = findChild(page, name)
            verify(item, name)
            return item
        }

        function lastQuery() {
            const sent = testCase.service.requests("/qsets")
            verify(sent.length > 0)
            return sent[sent.length - 1].query
        }

        function awaitRequests(count) {
            tryVerify(() => testCase.service.count("/qsets") === count, 3000 * testTimeFactor,
                      "expected " + count + " list requests")
        }

        function test_searchAppliesOnEnterAndOnClear() {
            testCase.service.onOk("GET", "/qsets", listPage(1, 3, 1, false))
            const page = openPage(1300)
            awaitRequests(1)
            verify(!("q" in lastQuery()))

            const field = control(page, "searchField")
            mouseClick(field)
            for (const ch of "  ")
                keyClick(ch)
            // Typing alone sends nothing.
            wait(100 * testTimeFactor) // nothing more: typing alone sends nothing
            compare(testCase.service.count("/qsets"), 1)
            keyClick(Qt.Key_Return)
            awaitRequests(2)
            // Blanks only are a query, sent as typed.
            compare(lastQuery().q, "  ")
            compare(lastQuery().page, "1")

            keyClick("p")
            keyClick("y")
            keyClick(Qt.Key_Enter)
            awaitRequests(3)
            compare(lastQuery().q, "  py")

            const clear = control(page, "clearSearchButton")
            verify(clear.visible)
            mouseClick(clear)
            awaitRequests(4)
            compare(field.text, "")
            verify(!("q" in lastQuery()))
            verify(!clear.visible)
        }

        function test_chipsKeepOneDifficultyAndTheJoinedFlag() {
            testCase.service.onOk("GET", "/qsets", listPage(1, 3, 1, false))
            const page = openPage(1300)
            awaitRequests(1)
            const hard = control(page, "difficultyChip4")
            const medium = control(page, "difficultyChip3")

            mouseClick(hard)
            awaitRequests(2)
            compare(lastQuery().difficulty, "4")
            mouseClick(medium)
            awaitRequests(3)
            compare(lastQuery().difficulty, "3")
            verify(medium.selected)
            verify(!hard.selected)

            mouseClick(control(page, "joinedChip"))
            awaitRequests(4)
            compare(lastQuery().joinedOnly, "true")
            compare(lastQuery().difficulty, "3")

            // Tapping the selected chip again clears it.
            mouseClick(medium)
            awaitRequests(5)
            verify(!("difficulty" in lastQuery()))
            verify(!medium.selected)
            compare(lastQuery().joinedOnly, "true")
            compare(lastQuery().page, "1")
        }

        function test_gridColumnsAndFrameFollowTheWidth_data() {
            return [
                { tag: "767", width: 767, columns: 2, rail: 0 },
                { tag: "768", width: 768, columns: 3, rail: 72 },
                { tag: "1199", width: 1199, columns: 3, rail: 72 },
                { tag: "1200", width: 1200, columns: 4, rail: 240 },
            ]
        }

        function test_gridColumnsAndFrameFollowTheWidth(data) {
            testCase.service.onOk("GET", "/qsets", listPage(1, 8, 1, false))
            const page = openPage(data.width)
            compare(page.title, "题表")
            compare(page.selectedIndex, 1)
            compare(page.mobile, data.rail === 0)
            if (data.rail > 0)
                tryCompare(page.navigationRail, "width", data.rail, 2000 * testTimeFactor)
            else
                verify(control(page, "bottomBar").visible)

            // The masonry places the cards in as many distinct columns.
            const columnsSeen = {}
            tryVerify(() => {
                const card = findChild(page, "qsetCard8")
                return card !== null && card.width > 0 && card.y > 0
            }, 2000 * testTimeFactor)
            for (let id = 1; id <= 8; ++id)
                columnsSeen[Math.round(control(page, "qsetCard" + id).x)] = true
            compare(Object.keys(columnsSeen).length, data.columns)
        }

        function test_scrollingNearTheEndLoadsTheNextPageOnce() {
            testCase.service.onSequence("GET", "/qsets", [reply(listPage(1, 20, 1, true)),
                                                          reply(listPage(21, 5, 2, false), 400)])
            const page = openPage(900)
            const grid = control(page, "qsetGrid")
            tryVerify(() => grid.contentHeight > grid.height + 400, 2000 * testTimeFactor)
            awaitRequests(1)

            // Far from the end nothing is asked for.
            grid.contentY = 100
            wait(50 * testTimeFactor) // nothing more: nothing is asked for
            compare(testCase.service.count("/qsets"), 1)

            grid.contentY = grid.contentHeight - grid.height - 150
            awaitRequests(2)
            compare(lastQuery().page, "2")
            verify(page.list.isLoadingMore)
            // Scrolling on while the page loads asks for nothing more.
            grid.contentY = grid.contentHeight - grid.height
            grid.contentY = grid.contentHeight - grid.height - 10
            tryVerify(() => !page.list.isLoadingMore, 3000 * testTimeFactor)
            compare(testCase.service.count("/qsets"), 2)
            // Cards are made as the view lays out, before the next frame.
            tryVerify(() => findChild(page, "qsetCard25") !== null)

            // The last page has no next one.
            tryVerify(() => grid.contentHeight > 0)
            grid.contentY = grid.contentHeight - grid.height
            wait(100 * testTimeFactor) // nothing more: no page past the last
            compare(testCase.service.count("/qsets"), 2)
        }

        function test_tapOpensTheSetOnTopOfTheList() {
            testCase.service.onOk("GET", "/qsets", listPage(5, 2, 1, false))
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go("/qsets")
            const page = openPage(1300, { router: router })
            tryVerify(() => findChild(page, "qsetCard6") !== null)
            const card = control(page, "qsetCard6")
            const masonry = control(page, "qsetMasonry")
            // Placed by the masonry layout, not stacked on its neighbours.
            tryVerify(() => card.width > 0 && card.width === masonry.columnWidth && card.x > 0)
            mouseClick(card)
            compare(router.stack, ["/qsets", "/qsets/6"])
        }

        // Further pages insert rows: the cards already made stay the same
        // objects, and a recommended set of a later page still moves up.
        function test_loadMoreKeepsTheShownCards() {
            testCase.service.onSequence("GET", "/qsets", [
                reply(listPage(1, 8, 1, true)),
                reply(sets([{ id: 50, title: "C 语言 语法入门" }, { id: 51, title: "题表 51" }], 2, false))])
            const page = openPage(1300)
            const masonry = control(page, "qsetMasonry")
            tryVerify(() => findChild(page, "qsetCard8") !== null && masonry.itemAt(0) !== null)
            const first = masonry.itemAt(0)
            const eighth = control(page, "qsetCard8")
            compare(first.qsetId, 1)

            page.list.loadMore()
            tryCompare(masonry, "count", 10, 3000 * testTimeFactor)
            tryVerify(() => findChild(page, "qsetCard51") !== null)
            // The recommended set leads; the cards shown before are untouched.
            compare(masonry.itemAt(0).qsetId, 50)
            verify(masonry.itemAt(0).recommended)
            verify(masonry.itemAt(1) === first)
            verify(control(page, "qsetCard1") === first)
            verify(control(page, "qsetCard8") === eighth)
            compare(masonry.itemAt(9).qsetId, 51)
        }

        // Arriving pages never ask for the next one by themselves; only a
        // scroll to within 200 px of the end does.
        function test_onlyScrollingNearTheEndAsksForMore() {
            testCase.service.onSequence("GET", "/qsets", [reply(listPage(1, 20, 1, true)),
                                                          reply(listPage(21, 20, 2, true)),
                                                          reply(listPage(41, 20, 3, false))])
            const page = openPage(900)
            const grid = control(page, "qsetGrid")
            tryVerify(() => grid.contentHeight > grid.height + 400, 2000 * testTimeFactor)
            // Nothing more: the laid-out grid rests without asking for more.
            waitUntilSteady(() => [grid.contentHeight, testCase.service.count("/qsets")], 300)
            compare(testCase.service.count("/qsets"), 1)

            grid.contentY = grid.contentHeight - grid.height - 190
            awaitRequests(2)
            tryVerify(() => !page.list.isLoadingMore && page.list.page === 2, 3000 * testTimeFactor)
            // Nothing more: the laid-out grid rests without asking for more.
            waitUntilSteady(() => [grid.contentHeight, testCase.service.count("/qsets")], 300)
            compare(testCase.service.count("/qsets"), 2)

            grid.contentY = grid.contentHeight - grid.height - 150
            awaitRequests(3)
            compare(lastQuery().page, "3")
        }

        // A reply far larger than the page asked for is cut to that page,
        // and only the cards near the screen exist.
        function test_aHugeReplyMakesOnlyTheCardsOnScreen() {
            const list = []
            for (let id = 1; id <= 5000; ++id)
                list.push({ id: id, title: "题表 " + id, description: "说明".repeat(1 + id % 30), difficulty: 1 + id % 5 })
            testCase.service.onOk("GET", "/qsets", sets(list, 1, true))
            const page = openPage(1300)
            const masonry = control(page, "qsetMasonry")
            const grid = control(page, "qsetGrid")
            tryCompare(masonry, "count", 20, 5000 * testTimeFactor)
            tryVerify(() => findChild(page, "qsetCard1") !== null && findChild(page, "qsetCard1").visible)
            verify(grid.visible)
            verify(masonry.delegateCount > 0 && masonry.delegateCount <= 20, "cards made: " + masonry.delegateCount)
            verify(findChild(page, "qsetCard21") === null)
            compare(testCase.service.count("/qsets"), 1)
        }

        // Cards made ahead of the screen are drawn only while they are on it.
        function test_cardsOffTheScreenAreMadeButNotDrawn() {
            testCase.service.onOk("GET", "/qsets", listPage(1, 20, 1, false))
            const page = openPage(900)
            const masonry = control(page, "qsetMasonry")
            const grid = control(page, "qsetGrid")
            function onScreen(card) {
                return card.y + masonry.y <= grid.contentY + grid.height
                        && card.y + masonry.y + card.height >= grid.contentY
            }
            function madeCards() {
                const cards = []
                for (let row = 0; row < masonry.count; ++row) {
                    if (masonry.itemAt(row) !== null)
                        cards.push(masonry.itemAt(row))
                }
                return cards
            }
            // A card's frame and its chips' tints are drawn beneath the
            // cards, in the masonry itself: they go and hide with their card.
            function shapesFollow(card) {
                const frame = findChild(card, "cardFrame")
                const chip = findChild(card, "countChip")
                const tint = findChild(chip, "chipTint")
                const chipAt = chip.mapToItem(masonry, 0, 0)
                return frame.parent === masonry && frame.visible === card.visible
                        && frame.x === card.x && frame.y === card.y
                        && frame.width === card.width && frame.height === card.height
                        && tint.parent === masonry && tint.visible === card.visible
                        && tint.x === chipAt.x && tint.y === chipAt.y && tint.width === chip.width
            }
            function drawnOnlyOnScreen() {
                return madeCards().every(card => card.visible === onScreen(card) && shapesFollow(card))
            }
            tryVerify(() => masonry.itemAt(0) !== null && masonry.itemAt(0).visible)
            tryVerify(drawnOnlyOnScreen)
            const ahead = madeCards().filter(card => !onScreen(card))
            verify(ahead.length > 0, "no card made ahead of the screen")

            grid.contentY = ahead[0].y + masonry.y
            tryVerify(() => ahead[0].visible)
            tryVerify(drawnOnlyOnScreen)
            verify(madeCards().some(card => !card.visible), "the cards scrolled past stay drawn")

            // Fewer columns move every card; a card let go takes its frame along.
            page.width = 700
            tryVerify(drawnOnlyOnScreen)
            grid.contentY = 0
            tryVerify(() => masonry.itemAt(0) !== null && masonry.itemAt(0).visible && drawnOnlyOnScreen())
            let frames = 0
            for (let i = 0; i < masonry.children.length; ++i)
                frames += masonry.children[i].objectName === "cardFrame" ? 1 : 0
            compare(frames, madeCards().length)
        }

        // A picture that fails to load looks broken; a set without one shows the book.
        function test_thumbnailPlaceholder_data() {
            return [
                { tag: "none", thumbnail: null, icon: "\ue865" },
                { tag: "failed", thumbnail: "/missing.png", icon: "\ue3ad" },
            ]
        }

        function test_thumbnailPlaceholder(data) {
            const thumbnail = data.thumbnail === null ? null : testCase.service.origin + data.thumbnail
            testCase.service.onOk("GET", "/qsets", sets([{ id: 3, title: "题表 3", thumbnail: thumbnail }], 1, false))
            const page = openPage(1300)
            tryVerify(() => findChild(page, "qsetCard3") !== null)
            const card = control(page, "qsetCard3")
            const image = findChild(card, "thumbnail")
            if (data.thumbnail !== null)
                tryCompare(image, "status", Image.Error, 3000 * testTimeFactor)
            verify(findChild(card, "thumbnailPlaceholder").visible)
            compare(findChild(card, "thumbnailIcon").text, data.icon)
        }
    }
}
