pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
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
        StoreProductDetailPage {
            height: 800
        }
    }

    property var messages: []

    Connections {
        target: MessageService
        function onRequested(text: string, kind: int, durationMs: int) {
            root.messages = root.messages.concat([text])
        }
    }

    ScaledTestCase {
        id: testCase
        name: "StoreProductDetailPage"
        when: windowShown

        property FakeService service: null

        function init() {
            wait(0)
            testCase.service = createTemporaryObject(serviceComponent, root)
            root.messages = []
        }

        function detail(fields) {
            return JSON.stringify(Object.assign({ id: 5, title: "入门书", price: 100, salePrice: 80,
                                                  content: "<p>介绍</p><img src=uploads/x.png width=\"200\">",
                                                  summary: "简介", categories: [{ id: 1, title: "图书" }],
                                                  relevant: [{ id: 6, title: "练习册", price: 9.9 }] }, fields || {}))
        }

        function openPage(width, router) {
            const page = createTemporaryObject(pageComponent, root, { id: 5, width: width, router: router || null })
            tryVerify(() => !page.loading, 3000 * testTimeFactor)
            waitForRendering(page)
            return page
        }

        function itemsNamed(item, name) {
            let found = []
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.objectName === name)
                    found.push(child)
                found = found.concat(itemsNamed(child, name))
            }
            return found
        }

        function visibleChild(item, name) {
            const found = findChild(item, name)
            return found && found.visible ? found : null
        }

        function test_prices_data() {
            return [
                { tag: "discount", price: 100, sale: 80, final: "¥80", pill: "20% OFF", original: "原价 ¥100", saving: "立省 ¥20" },
                { tag: "a third", price: 3, sale: 2, final: "¥2", pill: "33% OFF", original: "原价 ¥3", saving: "立省 ¥1" },
                { tag: "cents", price: 0.3, sale: 0.1, final: "¥0.10", pill: "67% OFF", original: "原价 ¥0.30", saving: "立省 ¥0.20" },
                { tag: "above the price", price: 100, sale: 120, final: "¥120", pill: "" },
                { tag: "no sale", price: 100, sale: 0, final: "¥100", pill: "" },
            ]
        }
        function test_prices(data) {
            testCase.service.onOk("GET", "/store/products/detail", detail({ price: data.price, salePrice: data.sale }))
            const page = openPage(1200)
            compare(testCase.service.requests("/store/products/detail")[0].query.id, "5")
            compare(findChild(page, "finalPrice").text, data.final)
            compare(!!visibleChild(page, "dealPill"), data.pill !== "")
            if (data.pill !== "") {
                compare(findChild(page, "dealText").text, data.pill)
                compare(findChild(page, "originalPrice").text, data.original)
                verify(findChild(page, "originalPrice").font.strikeout)
                compare(findChild(page, "saving").text, data.saving)
            } else {
                verify(!visibleChild(page, "originalPrice"))
            }
        }

        // The description's picture resolves on the site and keeps its width
        // within the column; blank content shows "暂无商品介绍".
        function test_description_data() {
            return [{ tag: "767", width: 767 }, { tag: "1200", width: 1200 }]
        }
        function test_description(data) {
            testCase.service.onSequence("GET", "/store/products/detail", [
                { body: JSON.stringify({ ok: true, code: 0, data: JSON.parse(detail({ content:
                    "<p>介绍</p><img src=uploads/x.png width=\"200\"><img src=\"\" data-src=\"/uploads/y.png\" width=\"9000\"><img src=\"/uploads/z.png\">" })) }) },
                { body: JSON.stringify({ ok: true, code: 0, data: JSON.parse(detail({ content: "   " })) }) }])
            const page = openPage(data.width)
            const description = visibleChild(page, "description")
            verify(description)
            compare(findChild(description, "htmlText").text.indexOf("介绍") >= 0, true)
            const pictures = itemsNamed(description, "htmlPicture").map(block => findChild(block, "picture"))
            compare(pictures.length, 3)
            compare(pictures[0].width, 200)
            compare(pictures[1].width, description.width)
            compare(pictures[2].width, description.width)
            // Through the picture provider, its corners rounded by 16.
            const rounded = path => "image://cover/" + encodeURIComponent(StoreProviders.resolveStoreImageUrl(path)) + "/16"
            tryCompare(pictures[0], "source", rounded("/uploads/x.png"))
            tryCompare(pictures[1], "source", rounded("/uploads/y.png"))
            verify(!visibleChild(page, "noDescription"))

            const blank = createTemporaryObject(pageComponent, root, { id: 6, width: data.width })
            tryVerify(() => !blank.loading, 3000 * testTimeFactor)
            verify(visibleChild(blank, "noDescription"))
            compare(findChild(blank, "noDescription").text, "暂无商品介绍")
        }

        // A description fetches only its pictures, by the store's rule: no
        // backgrounds, style addresses or frames; a quoted '>' stays inside
        // its attribute, and a decimal width is a width.
        function test_descriptionFetchesOnlyItsPictures() {
            const probe = testCase.service.origin + "/probe/"
            testCase.service.onOk("GET", "/store/products/detail", detail({ content:
                "<table background=\"" + probe + "table.png\"><tr><td style=\"background-image:url(" + probe + "css.png)\">格子</td></tr></table>"
                + "<p background=\"" + probe + "p.png\">介绍</p><link rel=\"stylesheet\" href=\"" + probe + "s.css\">"
                + "<iframe src=\"" + probe + "frame\"></iframe><object data=\"" + probe + "object\"></object>"
                + "<img alt=\"a>b\" srcset=\"" + probe + "set.png 2x\" src=\"/uploads/x.png\" width=\"200.5\"><p>后记</p>" }))
            const page = openPage(1200)
            const description = visibleChild(page, "description")
            const texts = itemsNamed(description, "htmlText").map(text => text.getText(0, text.length))
            compare(texts.length, 2)
            verify(texts[0].indexOf("格子") >= 0 && texts[0].indexOf("介绍") >= 0, texts[0])
            compare(texts[1].trim(), "后记")
            const picture = findChild(itemsNamed(description, "htmlPicture")[0], "picture")
            compare(picture.width, 200.5)
            tryCompare(picture, "source", "image://cover/" + encodeURIComponent(StoreProviders.resolveStoreImageUrl("/uploads/x.png")) + "/16")
            tryVerify(() => picture.status === Image.Error || picture.status === Image.Ready, 3000 * testTimeFactor)
            wait(200 * testTimeFactor) // nothing more: no probe is fetched
            compare(testCase.service.requests().filter(r => r.path.indexOf("/probe/") === 0).length, 0)
        }

        function test_errorFrame_data() {
            return [
                { tag: "store code", body: JSON.stringify({ ok: true, code: 404, msg: "商品不存在或已下架" }), text: "商品不存在或已下架" },
                { tag: "ok false", body: JSON.stringify({ ok: false, code: 404, msg: "没有" }), text: "商品详情加载失败" },
                { tag: "data a list", body: JSON.stringify({ ok: true, code: 0, data: [] }), text: "商品详情数据格式无效" },
                // An id no product has is not asked for, and does not spin.
                { tag: "unreadable id", id: 0, text: "商品详情加载失败" },
            ]
        }
        function test_errorFrame(data) {
            if (data.body)
                testCase.service.on("GET", "/store/products/detail", data.body)
            else
                testCase.service.onNever("GET", "/store/products/detail")
            const page = data.id === undefined ? openPage(1200)
                       : createTemporaryObject(pageComponent, root, { id: data.id, width: 1200 })
            tryVerify(() => !page.loading, 3000 * testTimeFactor)
            compare(visibleChild(page, "detailError").text, data.text)
            verify(!visibleChild(page, "buyPill"))
            if (!data.body)
                compare(testCase.service.count("/store/products/detail"), 0)
        }

        // A press makes one request, with the pill busy until it ends; a
        // second press meanwhile does nothing; "立即购买" then opens the cart.
        function test_addToCart() {
            testCase.service.onOk("GET", "/store/products/detail", detail())
            testCase.service.onSequence("POST", "/store/cart/add", [
                { body: JSON.stringify({ ok: true, code: 0, data: { id: 31 } }), delayMs: 300 },
                { body: JSON.stringify({ ok: true, code: 0, data: { id: 31 } }), delayMs: 300 },
                { body: JSON.stringify({ ok: true, code: 3, msg: "库存不足" }) },
                { body: JSON.stringify({ ok: false, code: 3, msg: "库存不足" }) }])
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go("/store/products/5")
            const page = openPage(1200, router)
            const add = findChild(page, "addToCartButton")
            const promo = findChild(page, "promoBuyButton")
            mouseClick(add)
            verify(page.pageState.busy)
            verify(!add.enabled)
            verify(visibleChild(page, "addToCartBusy"))
            compare(promo.opacity, 0.55)
            mouseClick(promo)
            tryVerify(() => !page.pageState.busy, 3000 * testTimeFactor)
            compare(testCase.service.count("/store/cart/add"), 1)
            compare(JSON.parse(testCase.service.requests("/store/cart/add")[0].body), { productId: 5, count: 1 })
            compare(root.messages, ["已加入购物车"])
            compare(router.currentLocation, "/store/products/5")
            // The product is not asked for again.
            compare(testCase.service.count("/store/products/detail"), 1)

            mouseClick(promo)
            mouseClick(promo)
            tryVerify(() => !page.pageState.busy, 3000 * testTimeFactor)
            compare(testCase.service.count("/store/cart/add"), 2)
            compare(root.messages, ["已加入购物车", "已加入购物车，正在前往购物车"])
            compare(router.currentLocation, "/store/cart")
            router.pop()

            mouseClick(add)
            tryVerify(() => !page.pageState.busy, 3000 * testTimeFactor)
            mouseClick(add)
            tryVerify(() => !page.pageState.busy, 3000 * testTimeFactor)
            compare(root.messages.slice(2), ["库存不足", "加入购物车失败"])
            verify(add.enabled)
        }

        function test_relatedAndCartAction() {
            testCase.service.onOk("GET", "/store/products/detail", detail())
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go("/store/products/5")
            const page = openPage(767, router)
            const scroller = findChild(page, "detailScroll")
            scroller.contentY = scroller.contentHeight - scroller.height
            waitForRendering(page)
            const card = findChild(page, "relevantCard6")
            verify(card)
            compare(card.width, 220)
            mouseClick(card)
            compare(router.currentLocation, "/store/products/6")
            router.pop()
            mouseClick(findChild(page, "cartAction"))
            compare(router.currentLocation, "/store/cart")
        }

        function test_destinationsWaitWhileLoading() {
            testCase.service.onNever("GET", "/store/products/detail")
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go("/store/products/5")
            const page = createTemporaryObject(pageComponent, root, { id: 5, width: 1200, router: router })
            verify(page.loading)
            page.selectDestination(0)
            compare(router.currentLocation, "/store/products/5")
        }
    }
}
