pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Morvane
import Morvane.Test

// Ids past 32 bits cross QML whole: a tapped card opens its own id, a page
// asks the service for the id it was given, and an action sends it back.
Item {
    id: root
    width: 1300
    height: 800

    Component {
        id: serviceComponent
        FakeService {}
    }
    Component {
        id: routerComponent
        AppRouter {}
    }
    Component { id: qsetList; QSetListPage { height: 800 } }
    Component { id: newsList; NewsListPage { height: 800 } }
    Component { id: noticeList; NoticeListPage { height: 800 } }
    Component { id: favoriteList; FavoriteQuestionsPage { height: 800 } }
    Component { id: storePage; StorePage { height: 800 } }
    Component { id: orderList; StoreOrdersPage { height: 800 } }
    Component { id: abilityMap; AbilityMapPage { height: 800 } }
    Component { id: qsetDetail; QSetDetailPage { height: 800 } }
    Component { id: questionDetail; QuestionDetailPage { height: 800 } }
    Component { id: newsDetail; NewsDetailPage { height: 800 } }
    Component { id: noticeDetail; NoticeDetailPage { height: 800 } }
    Component { id: productDetail; StoreProductDetailPage { height: 800 } }
    Component { id: orderDetail; StoreOrderDetailPage { height: 800 } }
    Component { id: cartPage; StoreCartPage { height: 800 } }
    Component { id: addressesPage; StoreAddressesPage { height: 800 } }

    ScaledTestCase {
        id: testCase
        name: "LargeIdsPages"
        when: windowShown

        property FakeService service: null

        // Past int's 2^31 - 1, and the largest a JS number holds exactly.
        readonly property var ids: [3000000000, 9007199254740991]

        function init() {
            wait(0)
            mouseMove(root, root.width - 1, root.height - 1)
            testCase.service = createTemporaryObject(serviceComponent, root)
        }

        // One row per id for each kind.
        function everyId(kinds) {
            const rows = []
            for (const kind of kinds) {
                for (const id of testCase.ids)
                    rows.push(Object.assign({}, kind, { tag: kind.tag + " " + id, id: id }))
            }
            return rows
        }

        function ok(path, data) {
            testCase.service.onOk(path.startsWith("POST ") ? "POST" : "GET", path.replace(/^(GET|POST) /, ""),
                                  JSON.stringify(data))
        }

        // The first item under `item` whose `property` is `value`.
        function holding(item, property, value) {
            if (!item)
                return null
            if (item[property] === value)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = holding(item.children[i], property, value)
                if (found)
                    return found
            }
            return null
        }

        function openPage(component, at, properties) {
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go(at)
            const page = createTemporaryObject(component, root,
                                               Object.assign({ width: 1300, router: router }, properties || {}))
            verify(page)
            return { page: page, router: router }
        }

        function lastBody(path) {
            const sent = testCase.service.requests(path)
            return sent.length ? JSON.parse(sent[sent.length - 1].body) : null
        }

        function test_tapOpensTheFullId_data() {
            return everyId([
                { tag: "set", page: qsetList, at: "/qsets", role: "qsetId", location: "/qsets/",
                  script: id => ok("/qsets", { list: [{ id: id, title: "题表", description: "说明", difficulty: 1,
                                                         questionCount: 1 }], total: 1, page: 1, hasNext: false }) },
                { tag: "news", page: newsList, at: "/news", role: "newsId", location: "/news/",
                  script: id => ok("/lastnews", [{ id: id, title: "文章" }]) },
                { tag: "notice", page: noticeList, at: "/notices", role: "noticeId", location: "/notices/",
                  script: id => {
                      ok("/sysnotice/list", { list: [{ id: id, title: "通知", read_status: 0 }] })
                      ok("POST /sysnotice/read", null)
                  } },
                { tag: "favourite question", page: favoriteList, at: "/me/favorites", role: "questionId",
                  location: "/questions/",
                  script: id => ok("/questions/favorites", { items: [{ id: id, title: "题目" }], total: 1, page: 1,
                                                             hasMore: false }) },
                { tag: "product", page: storePage, at: "/store", role: "productId", location: "/store/products/",
                  script: id => {
                      ok("/store/categories", [])
                      ok("/store/products", { list: [{ id: id, title: "商品", price: 30 }], page: 1, totalPages: 1 })
                  } },
                { tag: "order", page: orderList, at: "/store/orders", role: "orderId", location: "/store/orders/",
                  script: id => ok("/store/orders", { list: [{ id: id, ns: "S1", productTitle: "书",
                                                                orderRealAmount: 1 }] }) },
            ])
        }

        // The delegate holds the reply's id and a tap opens that id's page.
        function test_tapOpensTheFullId(data) {
            data.script(data.id)
            const opened = openPage(data.page, data.at)
            let card = null
            tryVerify(() => (card = holding(opened.page, data.role, data.id)) !== null, 3000 * testTimeFactor,
                      "no delegate holds " + data.id)
            tryVerify(() => card.visible && card.width > 0, 3000 * testTimeFactor)
            waitForRendering(opened.page)
            mouseClick(card)
            tryCompare(opened.router, "currentLocation", data.location + data.id, 3000 * testTimeFactor)
        }

        // A node's bound sets are asked for by the node's id, and the chosen
        // set opens by its own.
        function test_learningPathNodeOpensItsSet_data() {
            return everyId([{ tag: "node and set" }])
        }
        function test_learningPathNodeOpensItsSet(data) {
            ok("/learningpath/paths", [{ id: data.id, code: "core", name: "核心能力" }])
            ok("/learningpath/map", { id: data.id, code: "core", name: "核心能力",
                                      abilities: [{ id: data.id, name: "输入输出",
                                                    nodes: [{ id: data.id, name: "print", completed: true }] }] })
            ok("/learningpath/binds", { list: [{ id: data.id, question_set_id: data.id }] })
            ok("/qsets/detail", { id: data.id, title: "输出练习" })
            const opened = openPage(abilityMap, "/learning-path", { width: 1200 })
            let card = null
            tryVerify(() => (card = findChild(opened.page, "nodeCard" + data.id)) !== null
                      && findChild(card, "bindsLine").text === "绑定题表 1 个", 3000 * testTimeFactor)
            compare(testCase.service.requests("/learningpath/binds")[0].query.nodeId, String(data.id))
            card.openBindsMenu()
            const menu = findChild(opened.page, "bindsMenu")
            tryCompare(menu, "opened", true, 2000 * testTimeFactor)
            mouseClick(findChild(menu.contentItem, "bindEntry" + data.id))
            tryCompare(opened.router, "currentLocation", "/qsets/" + data.id, 3000 * testTimeFactor)
        }

        function test_pageAsksForTheFullId_data() {
            return everyId([
                { tag: "set", page: qsetDetail, path: "/qsets/detail", key: "id", props: id => ({ id: id }) },
                { tag: "question", page: questionDetail, path: "/questions/detail", key: "id",
                  props: id => ({ id: id }) },
                { tag: "question's set", page: questionDetail, path: "/questions/nextquestion", key: "questionSetId",
                  props: id => ({ id: 5, qsetId: id }) },
                { tag: "news", page: newsDetail, path: "/article/detail", key: "id", props: id => ({ id: id }) },
                { tag: "notice", page: noticeDetail, path: "/sysnotice/detail", key: "id", props: id => ({ id: id }) },
                { tag: "product", page: productDetail, path: "/store/products/detail", key: "id",
                  props: id => ({ id: id }) },
                { tag: "order", page: orderDetail, path: "/store/orders/detail", key: "orderId",
                  props: id => ({ id: id }) },
            ])
        }

        // The page property the router fills reaches the request whole.
        function test_pageAsksForTheFullId(data) {
            testCase.service.onNever("GET", data.path)
            openPage(data.page, "/", data.props(data.id))
            tryVerify(() => testCase.service.count(data.path) >= 1, 3000 * testTimeFactor)
            compare(testCase.service.requests(data.path)[0].query[data.key], String(data.id))
        }

        function test_actionSendsTheFullId_data() {
            return everyId([
                { tag: "cart line ticked", page: cartPage, at: "/store/cart", role: "cartId", button: "cartLineCheck",
                  path: "/store/cart/select", sent: body => body.ids,
                  script: id => {
                      ok("/store/cart", [{ id: id, productTitle: "商品", productCount: 1, productPrice: 1,
                                           shouldPayPrice: 1, selected: true }])
                      ok("/store/cart/summary", { selectedCount: 1, totalPrice: 1 })
                      ok("/store/addresses/default", null)
                      ok("POST /store/cart/select", null)
                  } },
                { tag: "address made default", page: addressesPage, at: "/store/addresses", role: "addressId",
                  button: "setDefaultButton", path: "/store/addresses/setdefault", sent: body => String(body.id),
                  script: id => {
                      ok("/store/addresses", [{ id: id, username: "王小明", mobile: "13800000001", province: "广东省",
                                                city: "深圳市", district: "南山区", detail: "科技园路 1 号",
                                                isDefault: false }])
                      ok("POST /store/addresses/setdefault", null)
                  } },
            ])
        }

        // What the learner does to a line goes out under the line's own id.
        function test_actionSendsTheFullId(data) {
            data.script(data.id)
            const opened = openPage(data.page, data.at)
            let card = null
            tryVerify(() => (card = holding(opened.page, data.role, data.id)) !== null, 3000 * testTimeFactor,
                      "no delegate holds " + data.id)
            const button = findChild(card, data.button)
            tryVerify(() => button.visible && button.width > 0, 3000 * testTimeFactor)
            waitForRendering(opened.page)
            mouseClick(button)
            tryVerify(() => testCase.service.count(data.path) === 1, 3000 * testTimeFactor)
            compare(data.sent(lastBody(data.path)), String(data.id))
        }
    }
}
