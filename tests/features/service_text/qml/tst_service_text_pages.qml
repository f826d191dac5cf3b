pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Morvane
import Morvane.Test

// Text from the service is text: on every page that shows one, a text holding
// tags and a picture shows those characters as written, nothing fetches the
// picture, and opening the page's menus and tool tips (where Qt's own labels
// crash laying out a picture) is safe.
Item {
    id: root
    width: 1280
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
        id: appComponent
        RouterView {
            anchors.fill: parent
            router: RouterProviders.appRouterProvider
        }
    }
    Component {
        id: snackBarComponent
        SnackBarHost {}
    }
    Component {
        id: abilityMapComponent
        AbilityMapPage {}
    }
    Component {
        id: questionComponent
        QuestionDetailPage {}
    }
    Component {
        id: qsetListComponent
        QSetListPage {}
    }
    Component {
        id: qsetDetailComponent
        QSetDetailPage {}
    }
    Component {
        id: badgeWallComponent
        BadgeWallPage {}
    }
    Component {
        id: storeComponent
        StorePage {}
    }
    Component {
        id: productComponent
        StoreProductDetailPage {}
    }
    Component {
        id: addressesComponent
        StoreAddressesPage {}
    }
    Component {
        id: ordersComponent
        StoreOrdersPage {}
    }
    Component {
        id: orderComponent
        StoreOrderDetailPage {}
    }
    Component {
        id: cartComponent
        StoreCartPage {}
    }
    Component {
        id: conversationsComponent
        AiConversationListPage {}
    }
    Component {
        id: newsComponent
        NewsListPage {}
    }
    Component {
        id: noticesComponent
        NoticeListPage {}
    }
    Component {
        id: settingsComponent
        SettingsPage {}
    }

    ScaledTestCase {
        id: testCase
        name: "ServiceTextPages"
        when: windowShown

        property FakeService service: null
        property string probe: ""

        function init() {
            // Pages of the previous test go before their holders do.
            wait(0)
            testCase.service = createTemporaryObject(serviceComponent, root)
            testCase.probe = 'a<b>c</b><img src="' + testCase.service.origin + '/probe.png">'
        }

        function signIn(user) {
            testCase.service.onOk("POST", "/auth/login", JSON.stringify({ user: Object.assign({ id: 7, vipLevel: "VIP" }, user) }))
            testCase.service.onOk("GET", "/users/stats", '{"score":5}')
            AuthProviders.authProvider.login("learner", "pw")
            tryCompare(AuthProviders.authProvider, "kind", AuthNotifier.Authenticated, 3000 * testTimeFactor)
        }

        function routerAt(path) {
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go(path)
            return router
        }

        // Every text item in the window, open popups included.
        function textItems(item, found) {
            if (item.textFormat !== undefined && typeof item.text === "string")
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                textItems(item.children[i], found)
            return found
        }

        function probeTexts() {
            return textItems(root.Window.window.contentItem, []).filter(item => item.text.indexOf("<img") >= 0)
        }

        // A menu or tool tip by its objectName, wherever it is declared.
        function popupNamed(item, name) {
            for (let i = 0; i < item.data.length; ++i) {
                if (item.data[i].objectName === name)
                    return item.data[i]
            }
            for (let i = 0; i < item.children.length; ++i) {
                const found = testCase.popupNamed(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function shownAsWritten() {
            return probeTexts().some(item => item.visible && item.textFormat === Text.PlainText
                                     && item.text.indexOf(testCase.probe) >= 0)
        }

        function verifyNoMarkup() {
            const rich = probeTexts().filter(item => item.textFormat !== Text.PlainText)
                    .map(item => String(item) + " " + (item.parent ? item.parent.objectName : ""))
            compare(rich, [], "texts drawn as markup")
        }

        // A page's script answers with the probe wherever it carries a text;
        // `open` makes the page; `popups` names the menus and tool tips to open.
        function test_probeShowsAsWritten_data() {
            return [
                { tag: "ability map: path menu", popups: ["pathBox"], script: p => {
                    testCase.service.onOk("GET", "/learningpath/paths", JSON.stringify([
                        { id: 1, code: "core", name: p }, { id: 2, code: "algo", name: p + "2" }]))
                    testCase.service.onOk("GET", "/learningpath/map", JSON.stringify({
                        id: 1, code: "core", name: p, description: p, total_nodes: 1, lit_nodes: 0,
                        abilities: [{ id: 10, name: p, description: p, nodes: [{ id: 100, name: p }] }] }))
                    testCase.service.onOk("GET", "/learningpath/binds", JSON.stringify({ list: [] }))
                }, open: () => createTemporaryObject(abilityMapComponent, root, { width: 1280, height: 800 }) },
                { tag: "question: language menu", popups: ["languageMenu"], script: p => {
                    testCase.service.onOk("GET", "/runs/languages", JSON.stringify({ languages: [
                        { id: "python3", name: p }, { id: "c", name: p + "2" }] }))
                    testCase.service.onOk("GET", "/questions/detail", JSON.stringify({
                        id: 1, title: p, content: "<p>题目</p>", style: "classic", difficulty: "easy", tags: [p] }))
                }, open: () => createTemporaryObject(questionComponent, root,
                                                     { id: 1, width: 1280, height: 800, router: routerAt("/") }) },
                { tag: "set list", script: p => {
                    testCase.service.onOk("GET", "/qsets", JSON.stringify({ list: [
                        { id: 1, title: p, description: p, difficulty: 1, questionCount: 1 }], total: 1, page: 1, hasNext: false }))
                }, open: () => createTemporaryObject(qsetListComponent, root, { width: 1280, height: 800 }) },
                { tag: "set detail", script: p => {
                    testCase.service.onOk("GET", "/qsets/detail", JSON.stringify({
                        qset: { id: 1, title: p, description: p, difficulty: 1, questionCount: 1, joined: false },
                        questions: [{ id: 101, title: p, order: 1 }] }))
                    testCase.service.on("GET", "/qsets/items", "{}", 404)
                }, open: () => createTemporaryObject(qsetDetailComponent, root,
                                                     { id: 1, width: 1280, height: 800, router: routerAt("/") }) },
                { tag: "badge wall: tool tip", popups: ["badgeTooltip"], script: p => {
                    testCase.service.onOk("GET", "/badge/my", JSON.stringify({ records: [
                        { id: 1, name: p, owned: true, description: p }] }))
                    testCase.service.onOk("GET", "/badge/stats", '{"total":20,"owned":1}')
                }, open: () => createTemporaryObject(badgeWallComponent, root, { width: 1280, height: 800 }) },
                { tag: "store", script: p => {
                    testCase.service.onOk("GET", "/store/categories", JSON.stringify([{ id: 1, title: p }]))
                    testCase.service.onOk("GET", "/store/products", JSON.stringify({ list: [
                        { id: 1, title: p, price: 30 }], page: 1, totalPages: 1 }))
                }, open: () => createTemporaryObject(storeComponent, root, { width: 1280, height: 800 }) },
                { tag: "product", script: p => {
                    testCase.service.onOk("GET", "/store/products/detail", JSON.stringify({
                        id: 5, title: p, price: 100, summary: p, content: "<p>介绍</p>",
                        categories: [{ id: 1, title: p }], relevant: [{ id: 6, title: p, price: 9.9 }] }))
                }, open: () => createTemporaryObject(productComponent, root, { id: 5, width: 1280, height: 800 }) },
                { tag: "addresses", script: p => {
                    testCase.service.onOk("GET", "/store/addresses", JSON.stringify([
                        { id: 1, username: p, mobile: "13800138000", province: p, city: p, district: p,
                          detail: p, isDefault: true }]))
                }, open: () => createTemporaryObject(addressesComponent, root,
                                                     { width: 1280, height: 800, router: routerAt("/store/addresses") }) },
                { tag: "orders", script: p => {
                    testCase.service.onOk("GET", "/store/orders", JSON.stringify({ list: [
                        { id: 1, ns: p, productTitle: p, orderRealAmount: 1, payStatus: 1, payStatusStr: p,
                          tradeStatusStr: p, deliveryStatusStr: p }] }))
                }, open: () => createTemporaryObject(ordersComponent, root, { width: 1280, height: 800 }) },
                { tag: "order", script: p => {
                    testCase.service.onOk("GET", "/store/orders/detail", JSON.stringify({
                        id: 77, ns: p, productTitle: p, orderRealAmount: 1, payStatus: 1, payStatusStr: p,
                        tradeStatusStr: p, deliveryStatusStr: p, buyerMsg: p, deliveryAddrUsername: p,
                        deliveryAddrMobile: p, deliveryAddrProvince: p, deliveryAddrDetail: p, trxNo: p,
                        items: [{ id: 1, productTitle: p, productSpec: p, productCount: 1, payAmount: 1 }] }))
                }, open: () => createTemporaryObject(orderComponent, root, { id: 77, width: 1280, height: 800 }) },
                { tag: "cart", script: p => {
                    testCase.service.onOk("GET", "/store/cart", JSON.stringify([
                        { id: 1, productTitle: p, productSpec: p, productCount: 1, productPrice: 1, shouldPayPrice: 1,
                          selected: true }]))
                    testCase.service.onOk("GET", "/store/cart/summary", '{"selectedCount":1,"totalPrice":1}')
                    testCase.service.onOk("GET", "/store/addresses/default", JSON.stringify({
                        id: 1, username: p, mobile: "13800138000", province: p, detail: p }))
                }, open: () => createTemporaryObject(cartComponent, root, { width: 1280, height: 800 }) },
                { tag: "AI conversations", script: p => {
                    testCase.signIn({ nickname: p })
                    testCase.service.onOk("GET", "/ai/conversations", JSON.stringify({ list: [
                        { id: 1, title: p, lastMessage: p, sceneLabel: p, messageCount: 2 }] }))
                    testCase.service.onOk("GET", "/ai/quota", '{"dailyLimit":6,"used":2,"remaining":4}')
                }, open: () => createTemporaryObject(conversationsComponent, root,
                                                     { width: 1280, height: 800, router: routerAt("/ai") }) },
                { tag: "news", script: p => {
                    testCase.service.onOk("GET", "/lastnews", JSON.stringify({ records: [
                        { id: 1, title: p, brief: p }], page: 1, hasNext: false }))
                }, open: () => createTemporaryObject(newsComponent, root, { width: 1280, height: 800 }) },
                { tag: "notices", script: p => {
                    testCase.service.onOk("GET", "/sysnotice/list", JSON.stringify({ list: [{ id: 5, title: p }] }))
                }, open: () => createTemporaryObject(noticesComponent, root, { width: 1280, height: 800 }) },
                { tag: "settings: language menu", popups: ["defaultLanguageBox"], script: p => {
                    testCase.service.onOk("GET", "/config/lastversion", JSON.stringify({
                        enabled: true, versionCode: 99999, latestVersion: p, upgradeTitle: p,
                        upgradeUrl: "https://example.com/d" }))
                    testCase.service.onOk("GET", "/runs/languages", JSON.stringify({ languages: [
                        { id: "python3", name: p }, { id: "c", name: p + "2" }] }))
                }, open: () => createTemporaryObject(settingsComponent, root,
                                                     { width: 1280, height: 800, router: routerAt("/settings") }) },
                { tag: "profile and rail", script: p => {
                    testCase.signIn({ nickname: p, signature: p })
                }, open: () => {
                    const view = createTemporaryObject(appComponent, root)
                    view.router.go("/me")
                    return view
                } },
                { tag: "snack bar", script: p => {}, open: () => {
                    const host = createTemporaryObject(snackBarComponent, root)
                    MessageService.showError(testCase.probe)
                    return host
                } },
            ]
        }

        // A name from the service shows in a direction isolate of its own and
        // inside its own box: an override in a nickname reorders nothing
        // beside it, and a stack of combining marks draws over nothing.
        function test_namesShowIsolatedInTheirBox_data() {
            const values = [
                { name: "override", text: "\u202Eabc 小明" },
                { name: "stacked marks", text: "a" + "\u0301".repeat(80) },
            ]
            const app = location => () => {
                const view = createTemporaryObject(appComponent, root)
                view.router.go(location)
                return view
            }
            const places = [
                { tag: "home: nickname", script: p => testCase.signIn({ nickname: p }), open: app("/") },
                { tag: "profile: nickname", script: p => testCase.signIn({ nickname: p }), open: app("/me") },
                { tag: "set card", script: p => {
                    testCase.service.onOk("GET", "/qsets", JSON.stringify({ list: [
                        { id: 1, title: p, description: "简介", difficulty: 1, questionCount: 1 }], total: 1, page: 1, hasNext: false }))
                }, open: () => createTemporaryObject(qsetListComponent, root, { width: 1280, height: 800 }) },
                { tag: "news card", script: p => {
                    testCase.service.onOk("GET", "/lastnews", JSON.stringify({ records: [
                        { id: 1, title: p, brief: "简介" }], page: 1, hasNext: false }))
                }, open: () => createTemporaryObject(newsComponent, root, { width: 1280, height: 800 }) },
                { tag: "product card", script: p => {
                    testCase.service.onOk("GET", "/store/categories", JSON.stringify([{ id: 1, title: "图书" }]))
                    testCase.service.onOk("GET", "/store/products", JSON.stringify({ list: [
                        { id: 1, title: p, price: 30 }], page: 1, totalPages: 1 }))
                }, open: () => createTemporaryObject(storeComponent, root, { width: 1280, height: 800 }) },
            ]
            const rows = []
            for (const place of places) {
                for (const value of values)
                    rows.push({ tag: place.tag + ", " + value.name, script: place.script, open: place.open, name: value.text })
            }
            return rows
        }

        function test_namesShowIsolatedInTheirBox(data) {
            data.script(data.name)
            verify(data.open())
            const shown = () => textItems(root.Window.window.contentItem, [])
                .filter(item => item.visible && item.text.indexOf(data.name) >= 0)
            tryVerify(() => shown().length > 0, 3000 * testTimeFactor, "the name shown")
            const loose = shown().filter(item => item.text.indexOf("\u2068" + data.name + "\u2069") < 0 || !item.clip)
                .map(item => (item.objectName || String(item)) + (item.clip ? "" : " unclipped"))
            compare(loose, [], "names shown outside an isolate or a box of their own")
        }

        function test_probeShowsAsWritten(data) {
            data.script(testCase.probe)
            const page = data.open()
            verify(page)
            tryVerify(testCase.shownAsWritten, 3000 * testTimeFactor, "the probe shown as written")
            for (const name of data.popups || []) {
                const popup = testCase.popupNamed(page, name)
                verify(popup, name)
                if (popup.popup !== undefined)
                    popup.popup.open()
                else
                    popup.open()
                tryVerify(() => (popup.popup || popup).opened, 3000 * testTimeFactor, name + " opened")
                waitForRendering(page)
            }
            testCase.verifyNoMarkup()
            // A picture would be asked for within a few frames.
            wait(300 * testTimeFactor) // nothing more: no picture is asked for
            compare(testCase.service.requests().map(request => request.path).filter(path => path.indexOf("probe") >= 0), [],
                    "pictures fetched")
        }
    }
}
