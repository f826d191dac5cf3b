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
        StorePage {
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
        name: "StorePage"
        when: windowShown

        property FakeService service: null

        function init() {
            wait(0)
            testCase.service = createTemporaryObject(serviceComponent, root)
            root.messages = []
        }

        function cleanup() {
            AppTheme.isDark = false
        }

        function products(first, count) {
            const list = []
            for (let id = first; id < first + count; ++id)
                list.push({ id: id, title: "商品 " + id, price: 30, viewCount: id })
            return list
        }

        function reply(list, page, totalPages) {
            return { body: JSON.stringify({ ok: true, code: 0, data: { list: list, page: page, totalPages: totalPages } }) }
        }

        function scriptCatalogue() {
            testCase.service.onOk("GET", "/store/categories",
                                  JSON.stringify([{ id: 1, title: "图书" }, { id: 2, title: "文具" }]))
            testCase.service.onSequence("GET", "/store/products", [reply(products(1, 12), 1, 1)])
            testCase.service.onSequence("GET", "/store/products/search", [reply(products(50, 2), 1, 1)])
        }

        function openPage(width, router) {
            const page = createTemporaryObject(pageComponent, root, { width: width, router: router || null })
            tryVerify(() => !page.pageState.loading, 3000 * testTimeFactor)
            waitForRendering(page)
            return page
        }

        function visibleChild(item, name) {
            const found = findChild(item, name)
            return found && found.visible ? found : null
        }

        function lastQuery(path) {
            const sent = testCase.service.requests(path)
            return sent.length ? JSON.stringify(sent[sent.length - 1].query) : ""
        }

        function chipStates(page) {
            return [findChild(page, "categoryChipAll").selected, findChild(page, "categoryChip1").selected,
                    findChild(page, "categoryChip2").selected]
        }

        function test_searchAndChips_data() {
            return [{ tag: "767", width: 767 }, { tag: "1200", width: 1200 }]
        }

        // Enter and the arrow search by the trimmed text, and no chip is then
        // selected; a chip lists its category and clears the search; "全部商品"
        // is selected only when neither is set; the chosen chip again does nothing.
        function test_searchAndChips(data) {
            scriptCatalogue()
            const page = openPage(data.width)
            compare(chipStates(page), [true, false, false])
            compare(lastQuery("/store/products"), JSON.stringify({ page: "1", size: "12" }))

            const field = findChild(page, "storeSearchField")
            mouseClick(field)
            field.text = " C++ "
            keyClick(Qt.Key_Return)
            tryVerify(() => testCase.service.count("/store/products/search") === 1, 3000 * testTimeFactor)
            compare(lastQuery("/store/products/search"), JSON.stringify({ kw: "C++", page: "1", size: "12" }))
            tryVerify(() => !page.pageState.loading, 3000 * testTimeFactor)
            compare(chipStates(page), [false, false, false])

            field.text = "  书 "
            mouseClick(findChild(page, "storeSearchButton"))
            tryVerify(() => testCase.service.count("/store/products/search") === 2, 3000 * testTimeFactor)
            compare(JSON.parse(lastQuery("/store/products/search")).kw, "书")
            tryVerify(() => !page.pageState.loading, 3000 * testTimeFactor)

            mouseClick(findChild(page, "categoryChip2"))
            tryVerify(() => testCase.service.count("/store/products") === 2, 3000 * testTimeFactor)
            compare(lastQuery("/store/products"), JSON.stringify({ categoryId: "2", page: "1", size: "12" }))
            compare(field.text, "")
            tryVerify(() => !page.pageState.loading, 3000 * testTimeFactor)
            compare(chipStates(page), [false, false, true])
            mouseClick(findChild(page, "categoryChip2"))
            wait(50 * testTimeFactor) // nothing more: the chosen category is not read again
            compare(testCase.service.count("/store/products"), 2)

            field.text = "x"
            mouseClick(findChild(page, "storeSearchButton"))
            tryVerify(() => testCase.service.count("/store/products/search") === 3, 3000 * testTimeFactor)
            tryVerify(() => !page.pageState.loading, 3000 * testTimeFactor)
            mouseClick(findChild(page, "categoryChipAll"))
            tryVerify(() => testCase.service.count("/store/products") === 3, 3000 * testTimeFactor)
            compare(lastQuery("/store/products"), JSON.stringify({ page: "1", size: "12" }))
            compare(field.text, "")
            tryVerify(() => !page.pageState.loading, 3000 * testTimeFactor)
            compare(chipStates(page), [true, false, false])
            // Categories come again with every first page.
            compare(testCase.service.count("/store/categories"), 6)
        }

        function test_cardTexts() {
            testCase.service.onOk("GET", "/store/categories", "[]")
            testCase.service.onSequence("GET", "/store/products", [reply([
                { id: 1, title: "打折", price: 30, salePrice: 20, viewCount: 5, commentCount: 2 },
                { id: 2, title: "原价", price: 30, salePrice: 0 },
                { id: 3, title: "高于原价", price: 30, salePrice: 40 }], 1, 1)])
            const page = openPage(1200)
            const sale = findChild(page, "productCard1")
            compare(findChild(sale, "productPrice").text, "¥20")
            verify(findChild(sale, "productOriginalPrice").visible)
            compare(findChild(sale, "productOriginalPrice").text, "¥30")
            verify(findChild(sale, "productOriginalPrice").font.strikeout)
            compare(findChild(sale, "productStats").text, "浏览 5 · 评论 2")
            const plain = findChild(page, "productCard2")
            compare(findChild(plain, "productPrice").text, "¥30")
            verify(!findChild(plain, "productOriginalPrice").visible)
            compare(findChild(plain, "productStats").text, "浏览 0 · 评论 0")
            // A sale price above the price is no discount to strike through.
            const higher = findChild(page, "productCard3")
            compare(findChild(higher, "productPrice").text, "¥40")
            verify(!findChild(higher, "productOriginalPrice").visible)
            // Without a thumbnail the card shows its fallback.
            verify(findChild(sale, "productImageFallback").visible)
        }

        // A picture that loads shows; one that fails gives way to the fallback.
        function test_pictures() {
            const dot = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="
            testCase.service.onOk("GET", "/store/categories", "[]")
            testCase.service.onSequence("GET", "/store/products", [reply([
                { id: 1, title: "能显示", price: 1, thumbnail: dot },
                { id: 2, title: "打不开", price: 1, thumbnail: "http://127.0.0.1:9/uploads/none.png" }], 1, 1)])
            const page = openPage(1200)
            const shown = findChild(page, "productCard1")
            tryVerify(() => findChild(shown, "productPicture").visible, 3000 * testTimeFactor)
            verify(!findChild(shown, "productImageFallback").visible)
            const broken = findChild(page, "productCard2")
            tryCompare(findChild(broken, "productPicture"), "status", Image.Error, 5000 * testTimeFactor)
            verify(findChild(broken, "productImageFallback").visible)
            verify(!findChild(broken, "productPicture").visible)
        }

        // Scrolling near the end asks once for the next page, shows a busy
        // cell while it loads, appends without remaking the cards, and asks
        // for nothing after the last page.
        function test_loadMore() {
            testCase.service.onOk("GET", "/store/categories", "[]")
            testCase.service.onSequence("GET", "/store/products", [
                reply(products(1, 12), 1, 2), Object.assign(reply(products(13, 12), 2, 2), { delayMs: 300 })])
            const page = openPage(767)
            const grid = findChild(page, "storeGrid")
            grid.contentY = grid.contentHeight - grid.height - 100
            grid.contentY += 10
            tryVerify(() => page.pageState.loadingMore, 1000 * testTimeFactor)
            grid.contentY += 5
            tryVerify(() => grid.count === 13, 1000 * testTimeFactor)
            grid.positionViewAtEnd()
            tryVerify(() => visibleChild(grid, "loadMoreCell") !== null, 1000 * testTimeFactor)
            const shown = grid.itemAtIndex(11)
            verify(shown)
            tryVerify(() => page.pageState.productCount === 24, 3000 * testTimeFactor)
            compare(grid.count, 24)
            compare(testCase.service.count("/store/products"), 2)
            compare(testCase.service.requests("/store/products")[1].query.page, "2")
            verify(grid.itemAtIndex(11) === shown)
            grid.positionViewAtEnd()
            grid.contentY -= 20
            grid.contentY += 20
            wait(100 * testTimeFactor) // nothing more: no page past the last
            compare(testCase.service.count("/store/products"), 2)
        }

        // A further page that arrives after a new filter began is dropped.
        function test_staleFurtherPageDropped() {
            testCase.service.onOk("GET", "/store/categories", JSON.stringify([{ id: 1, title: "图书" }]))
            testCase.service.onSequence("GET", "/store/products", [
                reply(products(1, 12), 1, 3), Object.assign(reply(products(13, 12), 2, 3), { delayMs: 400 }),
                reply(products(100, 2), 1, 1)])
            const page = openPage(1200)
            const grid = findChild(page, "storeGrid")
            page.pageState.loadMore()
            verify(page.pageState.loadingMore)
            mouseClick(findChild(page, "categoryChip1"))
            tryVerify(() => testCase.service.count("/store/products") === 3, 3000 * testTimeFactor)
            tryVerify(() => !page.pageState.loading, 3000 * testTimeFactor)
            wait(600 * testTimeFactor) // nothing more: the late second page lands nowhere
            compare(page.pageState.productCount, 2)
            compare(page.pageState.totalPages, 1)
            verify(!page.pageState.loadingMore)
            verify(findChild(grid, "productCard100"))
            verify(!findChild(grid, "productCard13"))
        }

        function test_cardPushesProduct() {
            scriptCatalogue()
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go("/store")
            const page = openPage(1200, router)
            mouseClick(findChild(page, "productCard5"))
            compare(router.currentLocation, "/store/products/5")
            router.pop()
            mouseClick(findChild(page, "cartAction"))
            compare(router.currentLocation, "/store/cart")
            router.pop()
            mouseClick(findChild(page, "ordersAction"))
            compare(router.currentLocation, "/store/orders")
            router.pop()
            mouseClick(findChild(page, "addressesAction"))
            compare(router.currentLocation, "/store/addresses")
        }

        function test_failures_data() {
            return [
                { tag: "store code", body: JSON.stringify({ ok: true, code: 3, msg: "商城维护中" }), text: "商城维护中" },
                { tag: "ok false", body: JSON.stringify({ ok: false, code: 3, msg: "服务繁忙" }), text: "加载商城数据失败" },
                { tag: "list not an object", body: JSON.stringify({ ok: true, code: 0, data: [] }),
                  text: "商品列表数据格式无效" },
            ]
        }

        // Only the store's own refusal shows its message; retry loads again.
        function test_failures(data) {
            testCase.service.onOk("GET", "/store/categories", "[]")
            testCase.service.onSequence("GET", "/store/products", [{ body: data.body }, reply(products(1, 2), 1, 1)])
            const page = openPage(1200)
            const error = visibleChild(page, "storeLoadError")
            verify(error)
            compare(findChild(error, "stateText").text, data.text)
            mouseClick(findChild(error, "stateAction"))
            tryVerify(() => visibleChild(page, "productCard2") !== null, 3000 * testTimeFactor)
            verify(!visibleChild(page, "storeLoadError"))
        }

        // The empty and failed views reload when pulled down, as the grid does.
        function test_pullReloadsEmptyAndFailed_data() {
            return [
                { tag: "empty", first: reply([], 1, 0), shown: "storeEmptyState" },
                { tag: "failed", first: { body: JSON.stringify({ ok: true, code: 3, msg: "商城维护中" }) },
                  shown: "storeLoadError" },
            ]
        }

        function test_pullReloadsEmptyAndFailed(data) {
            testCase.service.onOk("GET", "/store/categories", "[]")
            testCase.service.onSequence("GET", "/store/products", [data.first, reply(products(1, 2), 1, 1)])
            const page = openPage(1200)
            const view = visibleChild(page, data.shown)
            verify(view)
            const grid = findChild(page, "storeGrid")
            mouseDrag(grid, grid.width / 2, 20, 0, 300, Qt.LeftButton, Qt.NoModifier, 30)
            tryVerify(() => visibleChild(page, "productCard2") !== null, 3000 * testTimeFactor)
            compare(testCase.service.count("/store/products"), 2)
            verify(!visibleChild(page, data.shown))
        }

        function test_emptyAndFurtherPageFailure() {
            testCase.service.onOk("GET", "/store/categories", "[]")
            testCase.service.onSequence("GET", "/store/products", [
                reply([], 1, 0), reply(products(1, 12), 1, 2), { body: JSON.stringify({ ok: false, code: 1 }) }])
            const page = openPage(1200)
            const empty = visibleChild(page, "storeEmptyState")
            verify(empty)
            compare(findChild(empty, "stateText").text, "暂无商品")
            page.pageState.loadInitial()
            tryVerify(() => visibleChild(page, "storeGrid") !== null, 3000 * testTimeFactor)
            page.pageState.loadMore()
            tryVerify(() => !page.pageState.loadingMore, 3000 * testTimeFactor)
            compare(root.messages, [{ text: "加载商城数据失败", kind: MessageService.Plain }])
            compare(page.pageState.productCount, 12)
        }

        // The page in each theme: ground, cards and text follow the palette.
        function test_themes_data() {
            return [
                { tag: "light", dark: false },
                { tag: "dark", dark: true },
                { tag: "system", dark: Application.styleHints.colorScheme === Qt.Dark },
            ]
        }
        function test_themes(data) {
            scriptCatalogue()
            AppTheme.isDark = data.dark
            const page = openPage(1200)
            tryVerify(themeSettled, defaultTimeout, "the theme's colours fade in")
            waitForRendering(page)
            const palette = data.dark ? AppTheme.dark : AppTheme.light
            const card = findChild(page, "productCard1")
            compare(findChild(card, "productTitle").color, palette.foreground)
            compare(card.background.children[1].color, palette.card)
            const image = grabImage(page)
            compare(image.pixel(page.width - 4, page.height - 4), palette.pageBackground)
        }
    }
}
