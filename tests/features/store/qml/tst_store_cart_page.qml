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
        StoreCartPage {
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
        name: "StoreCartPage"
        when: windowShown

        property FakeService service: null

        function init() {
            // A payment flow of the previous test ends once its page has gone.
            tryCompare(PaymentProviders, "paymentInProgress", false)
            testCase.service = createTemporaryObject(serviceComponent, root)
            root.messages = []
        }

        function cleanup() {
            AppTheme.isDark = false
        }

        function line(id, count, price, selected) {
            return { id: id, productTitle: "商品 " + id, productSpec: id === 1 ? "蓝色" : "", productCount: count,
                     productPrice: price, shouldPayPrice: price * count, selected: selected,
                     productThumbnail: "" }
        }

        readonly property var address: ({ id: 51, username: "王小明", mobile: "13800000001", province: "广东省", city: "深圳市",
                          district: "南山区", detail: "科技园路 1 号", isDefault: true })

        function scriptCart(lines, summary, address) {
            testCase.service.onOk("GET", "/store/cart", JSON.stringify(lines))
            testCase.service.onOk("GET", "/store/cart/summary", JSON.stringify(summary))
            testCase.service.onOk("GET", "/store/addresses/default", address ? JSON.stringify(address) : "null")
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

        function bodyOf(path, index) {
            const sent = testCase.service.requests(path)
            const at = index === undefined ? sent.length - 1 : index
            return JSON.parse(sent[at].body)
        }

        function cards(page) {
            const list = findChild(page, "cartLines")
            const found = []
            for (let i = 0; i < list.contentItem.children.length; ++i) {
                const child = list.contentItem.children[i]
                if (child.cartId !== undefined)
                    found.push(child)
            }
            found.sort((a, b) => a.y - b.y)
            return found
        }

        function test_linesAndTotals_data() {
            return [
                { tag: "767 with address", width: 767, address: true, total: 59.8, text: "已选 3 件 合计 ¥59.80" },
                { tag: "1200 without address", width: 1200, address: false, total: 60, text: "已选 3 件 合计 ¥60" },
            ]
        }

        // The three loads go out together; the banner, the lines and the
        // bottom panel read as the Part writes them.
        function test_linesAndTotals(data) {
            testCase.service.on("GET", "/store/cart", JSON.stringify({ ok: true, code: 0, data: [line(1, 2, 19.9, true), line(2, 1, 20, false)] }), 200, 300)
            testCase.service.onOk("GET", "/store/cart/summary", JSON.stringify({ selectedCount: 3, totalPrice: data.total }))
            testCase.service.onOk("GET", "/store/addresses/default", data.address ? JSON.stringify(testCase.address) : "null")
            const page = createTemporaryObject(pageComponent, root, { width: data.width })
            // The slow first call has not answered, yet all three were sent.
            tryVerify(() => testCase.service.count("/store/addresses/default") === 1
                      && testCase.service.count("/store/cart/summary") === 1, 3000 * testTimeFactor)
            verify(page.pageState.loading)
            verify(visibleChild(page, "cartLoading") !== null)
            tryVerify(() => !page.pageState.loading, 3000 * testTimeFactor)
            waitForRendering(page)

            compare(findChild(page, "cartSummary").text, data.text)
            compare(findChild(page, "cartSelectAll").checked, false)
            if (data.address) {
                compare(findChild(page, "addressBannerHeadline").text, "王小明  13800000001")
                compare(findChild(page, "addressBannerText").text, "广东省 深圳市 南山区 科技园路 1 号")
                compare(findChild(page, "addressBannerButton").text, "管理地址")
                verify(visibleChild(page, "addressBannerNone") === null)
            } else {
                verify(visibleChild(page, "addressBannerNone") !== null)
                compare(findChild(page, "addressBannerButton").text, "去添加")
            }
            const shown = cards(page)
            compare(shown.length, 2)
            compare(findChild(shown[0], "cartLineUnitPrice").text, "¥19.90 / 件")
            compare(findChild(shown[0], "cartLinePay").text, "¥39.80")
            compare(findChild(shown[0], "cartLineCount").text, "2")
            const checkout = findChild(page, "store-cart-checkout-button")
            compare(checkout.text, "下单并微信支付")
            // Wide enough to show its text.
            verify(checkout.width >= 160)
        }

        function test_loadFailure_data() {
            return [
                { tag: "code rule", body: JSON.stringify({ ok: true, code: 3, msg: "购物车维护中" }), status: 200, text: "购物车维护中" },
                { tag: "http error", body: JSON.stringify({ ok: false, code: 500, msg: "服务器错误" }), status: 500, text: "加载购物车失败" },
            ]
        }

        // Any one of the three failing fails the load; only a refusal the
        // repository raised itself shows its own text, and no lines show.
        function test_loadFailure(data) {
            scriptCart([line(1, 1, 10, true)], { selectedCount: 1, totalPrice: 10 }, testCase.address)
            testCase.service.on("GET", "/store/cart/summary", data.body, data.status)
            const page = openPage(1200)
            compare(findChild(page, "cartError").text, data.text)
            verify(visibleChild(page, "cartError") !== null)
            verify(visibleChild(page, "cartContent") === null)
            compare(root.messages, [])
        }

        // Minus on a count of 1 sends nothing; plus sends count + 1 and loads
        // again; a refused change says "更新数量失败".
        function test_counts() {
            scriptCart([line(1, 1, 10, true)], { selectedCount: 1, totalPrice: 10 }, null)
            testCase.service.onOk("POST", "/store/cart/update", JSON.stringify(line(1, 2, 10, true)))
            const page = openPage(767)
            const card = cards(page)[0]
            mouseClick(findChild(card, "cartLineMinus"))
            wait(100 * testTimeFactor) // nothing more: no update below one
            compare(testCase.service.count("/store/cart/update"), 0)

            mouseClick(findChild(card, "cartLinePlus"))
            tryVerify(() => testCase.service.count("/store/cart") === 2, 3000 * testTimeFactor)
            compare(bodyOf("/store/cart/update"), { id: 1, count: 2 })
            tryVerify(() => !page.pageState.loading, 3000 * testTimeFactor)

            testCase.service.on("POST", "/store/cart/update", "{}", 500)
            mouseClick(findChild(cards(page)[0], "cartLinePlus"))
            tryCompare(root, "messages", ["更新数量失败"], 3000 * testTimeFactor)
            compare(testCase.service.count("/store/cart"), 2)
        }

        // "全选" with every line ticked unticks them all in one request; a
        // line's own box sends its id alone.
        function test_selection() {
            scriptCart([line(1, 1, 10, true), line(2, 1, 10, true)], { selectedCount: 2, totalPrice: 20 }, null)
            testCase.service.onOk("POST", "/store/cart/select", "null")
            const page = openPage(1200)
            compare(findChild(page, "cartSelectAll").checked, true)
            mouseClick(findChild(page, "cartSelectAll"))
            tryVerify(() => testCase.service.count("/store/cart") === 2, 3000 * testTimeFactor)
            compare(testCase.service.count("/store/cart/select"), 1)
            compare(bodyOf("/store/cart/select"), { ids: "1,2", cartIds: "1,2", selected: false })
            tryVerify(() => !page.pageState.loading, 3000 * testTimeFactor)

            mouseClick(findChild(cards(page)[1], "cartLineCheck"))
            tryVerify(() => testCase.service.count("/store/cart/select") === 2, 3000 * testTimeFactor)
            compare(bodyOf("/store/cart/select"), { ids: "2", cartIds: "2", selected: false })
            tryVerify(() => !page.pageState.loading, 3000 * testTimeFactor)

            testCase.service.on("POST", "/store/cart/select", JSON.stringify({ ok: true, code: 9, msg: "已下架" }))
            mouseClick(findChild(cards(page)[0], "cartLineCheck"))
            tryCompare(root, "messages", ["已下架"], 3000 * testTimeFactor)
        }

        // Removing the only line shows the empty cart at once; when the
        // service refuses, the line comes back with totals worked out here,
        // not the service's last summary.
        function test_removalRestoredOnFailure() {
            scriptCart([line(1, 3, 10, true)], { selectedCount: 99, totalPrice: 999 }, null)
            testCase.service.on("POST", "/store/cart/remove", "{}", 500, 400)
            const page = openPage(1200)
            compare(findChild(page, "cartSummary").text, "已选 99 件 合计 ¥999")
            mouseClick(findChild(cards(page)[0], "cartLineRemove"))
            verify(visibleChild(page, "cartEmpty") !== null)
            tryCompare(root, "messages", ["删除购物车商品失败"], 3000 * testTimeFactor)
            verify(visibleChild(page, "cartEmpty") === null)
            compare(cards(page).length, 1)
            compare(findChild(page, "cartSummary").text, "已选 3 件 合计 ¥30")
            compare(testCase.service.count("/store/cart"), 1)
        }

        // A removal the service takes: the cart loads again, then says so.
        function test_removalAccepted() {
            scriptCart([line(1, 1, 10, true), line(2, 1, 5, false)], { selectedCount: 1, totalPrice: 10 }, null)
            testCase.service.onOk("POST", "/store/cart/remove", "null")
            const page = openPage(767)
            mouseClick(findChild(cards(page)[1], "cartLineRemove"))
            compare(cards(page).length, 1)
            compare(findChild(page, "cartSummary").text, "已选 1 件 合计 ¥10")
            tryCompare(root, "messages", ["已移出购物车"], 3000 * testTimeFactor)
            compare(bodyOf("/store/cart/remove").ids, "2")
            compare(testCase.service.count("/store/cart"), 2)
        }

        // The totals shown at once are counted in fen: 0.1 + 0.2 + 0.7 is 1.
        function test_removalTotalsInFen() {
            scriptCart([line(4, 1, 5, true), line(1, 1, 0.1, true), line(2, 1, 0.2, true), line(3, 1, 0.7, true)],
                       { selectedCount: 4, totalPrice: 6 }, null)
            testCase.service.onNever("POST", "/store/cart/remove")
            const page = openPage(1200)
            mouseClick(findChild(cards(page)[0], "cartLineRemove"))
            compare(cards(page).length, 3)
            compare(findChild(page, "cartSummary").text, "已选 3 件 合计 ¥1")
        }

        // The empty cart's button replaces the whole stack with the store.
        function test_emptyCart() {
            scriptCart([], { selectedCount: 0, totalPrice: 0 }, null)
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go("/store")
            router.push("/store/cart")
            const page = openPage(1200, router)
            verify(visibleChild(page, "cartEmpty") !== null)
            mouseClick(findChild(page, "cartGoShopping"))
            compare(router.stack, ["/store"])
        }

        // The address book is pushed, and closing it loads the cart again.
        function test_addressBookReloads() {
            scriptCart([line(1, 1, 10, true)], { selectedCount: 1, totalPrice: 10 }, null)
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go("/store/cart")
            const page = openPage(1200, router)
            mouseClick(findChild(page, "addressBannerButton"))
            compare(router.currentLocation, "/store/addresses")
            compare(testCase.service.count("/store/cart"), 1)
            router.pop()
            tryVerify(() => testCase.service.count("/store/addresses/default") === 2, 3000 * testTimeFactor)
        }

        // No ticked line: a message and no dialog. Cancelling the dialog sends
        // nothing. Creating without a default address sends no address id, and
        // blank fields send neither key.
        function test_checkoutForm() {
            scriptCart([line(1, 1, 10, false), line(2, 2, 10, false)], { selectedCount: 0, totalPrice: 0 }, null)
            const page = openPage(1200)
            const sheet = findChild(page, "checkoutSheet")
            mouseClick(findChild(page, "store-cart-checkout-button"))
            compare(root.messages, ["请先勾选要结算的商品"])
            wait(50 * testTimeFactor) // nothing more: the sheet stays shut
            verify(!sheet.visible)

            scriptCart([line(1, 1, 10, true), line(2, 2, 10, false)], { selectedCount: 1, totalPrice: 10 }, null)
            page.pageState.loadData()
            tryVerify(() => !page.pageState.loading, 3000 * testTimeFactor)
            mouseClick(findChild(page, "store-cart-checkout-button"))
            tryCompare(sheet, "opened", true)
            compare(findChild(sheet, "checkoutAddressText").text, "当前未设置默认地址。只有虚拟商品能在无地址情况下正常下单。")
            mouseClick(findChild(sheet.footer, "checkoutCancelButton"))
            tryCompare(sheet, "visible", false)
            compare(testCase.service.count("/store/cart/select"), 0)
            compare(page.pageState.checkingOut, false)

            testCase.service.onOk("POST", "/store/cart/select", "null")
            testCase.service.on("POST", "/store/orders/create", JSON.stringify({ ok: true, code: 0, data: { orderId: 9001, amount: 10, trxNo: "T-1" } }), 200, 300)
            mouseClick(findChild(page, "store-cart-checkout-button"))
            tryCompare(sheet, "opened", true)
            findChild(sheet, "couponField").text = "   "
            findChild(sheet, "buyerMessageField").text = ""
            mouseClick(findChild(sheet.footer, "store-cart-create-order-button"))
            tryCompare(page.pageState, "checkingOut", true, 3000 * testTimeFactor)
            verify(!findChild(page, "store-cart-checkout-button").enabled)
            tryVerify(() => testCase.service.count("/store/orders/create") === 1, 3000 * testTimeFactor)
            compare(bodyOf("/store/cart/select"), { ids: "1", cartIds: "1", selected: true })
            compare(bodyOf("/store/orders/create"), { cartIds: [1] })
        }

        function checkoutThroughSheet(page) {
            const sheet = findChild(page, "checkoutSheet")
            mouseClick(findChild(page, "store-cart-checkout-button"))
            tryCompare(sheet, "opened", true)
            findChild(sheet, "couponField").text = " SAVE5 "
            findChild(sheet, "buyerMessageField").text = " 周末送 "
            mouseClick(findChild(sheet.footer, "store-cart-create-order-button"))
        }

        function test_checkoutPayment_data() {
            return [
                { tag: "paid", query: '{"ok":true,"paid":true,"status":9}', message: "支付成功", reloads: 2, opened: "/store/orders/9001" },
                { tag: "failed", query: '{"ok":true,"paid":false,"status":2}', message: "支付失败，请稍后重试", reloads: 1, opened: "/store/cart" },
                { tag: "closed open", query: '{"ok":true,"paid":false,"status":1}', message: "", reloads: 1, opened: "/store/cart" },
                { tag: "paid flag without status 9", query: '{"ok":true,"paid":true,"status":1}', message: "", reloads: 1, opened: "/store/cart" },
            ]
        }

        // The order is created once and paid as "商城订单" with its own amount
        // and number; only a paid answer reloads the cart and opens the order.
        function test_checkoutPayment(data) {
            scriptCart([line(1, 2, 10, true)], { selectedCount: 2, totalPrice: 20 }, testCase.address)
            testCase.service.onOk("POST", "/store/cart/select", "null")
            testCase.service.onOk("POST", "/store/orders/create", JSON.stringify({ orderId: 9001, amount: 20, trxNo: "T-9001" }))
            testCase.service.onOk("POST", "/pay/wechatNative", JSON.stringify({ codeUrl: "weixin://x", trxNo: "T-9001" }))
            testCase.service.on("GET", "/pay/query", data.query)
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go("/store/cart")
            const page = openPage(1200, router)
            page.pageState.paymentFlow.pollIntervalMs = 3600000
            page.pageState.paymentFlow.autoCloseMs = 600
            checkoutThroughSheet(page)
            const dialog = findChild(page, "paymentStatusDialog")
            tryCompare(dialog, "opened", true, 3000 * testTimeFactor)
            compare(bodyOf("/store/orders/create"), { addressId: 51, couponCode: "SAVE5", buyerMsg: "周末送", cartIds: [1] })
            compare(bodyOf("/pay/wechatNative").trxNo, "T-9001")
            compare(findChild(dialog.contentItem, "paymentTitle").text, "商城订单")
            compare(findChild(dialog.contentItem, "paymentAmount").text, "￥20")
            // Another checkout cannot start while this one runs.
            verify(!findChild(page, "store-cart-checkout-button").enabled)
            page.pageState.checkout("", "")
            tryVerify(() => testCase.service.count("/pay/query") >= 1, 3000 * testTimeFactor)
            if (data.tag !== "paid") {
                tryVerify(() => !dialog.controller.querying, 3000 * testTimeFactor) // the answer is in
                const close = findChild(dialog.contentItem, "paymentCloseButton")
                mouseClick(close && close.visible ? close : findChild(dialog.contentItem, "paymentCloseIcon"))
            }
            tryCompare(dialog, "visible", false, 3000 * testTimeFactor)
            tryCompare(page.pageState, "checkingOut", false, 3000 * testTimeFactor)
            compare(root.messages, data.message ? [data.message] : [])
            compare(testCase.service.count("/store/orders/create"), 1)
            compare(testCase.service.count("/store/cart"), data.reloads)
            compare(router.currentLocation, data.opened)
            verify(findChild(page, "store-cart-checkout-button").enabled)
        }

        // The order exists but the payment cannot start: saying the checkout
        // failed would invite a second order, so the page says the order is
        // there to pay from the orders, and the cart loads again.
        function test_paymentStartFailsAfterOrder() {
            scriptCart([line(1, 1, 10, true)], { selectedCount: 1, totalPrice: 10 }, null)
            testCase.service.onOk("POST", "/store/cart/select", "null")
            testCase.service.onOk("POST", "/store/orders/create", JSON.stringify({ orderId: 9002, amount: 10, trxNo: "T-9002" }))
            testCase.service.on("POST", "/pay/wechatNative", "{}", 500)
            const page = openPage(767)
            checkoutThroughSheet(page)
            tryCompare(root, "messages", ["订单已创建，但未能拉起支付，请在我的订单中继续支付"], 3000 * testTimeFactor)
            tryCompare(page.pageState, "checkingOut", false, 3000 * testTimeFactor)
            tryVerify(() => testCase.service.count("/store/cart") === 2, 3000 * testTimeFactor)
            compare(testCase.service.count("/store/orders/create"), 1)
            // The order exists: the next checkout starts from empty fields.
            const sheet = findChild(page, "checkoutSheet")
            tryCompare(sheet, "visible", false)
            tryCompare(page.pageState, "loading", false)
            mouseClick(findChild(page, "store-cart-checkout-button"))
            tryCompare(sheet, "opened", true)
            compare(findChild(sheet, "couponField").text, "")
            compare(findChild(sheet, "buyerMessageField").text, "")
        }

        function test_orderFailure_data() {
            return [
                { tag: "code rule", body: JSON.stringify({ ok: true, code: 7, msg: "库存不足" }), status: 200, text: "库存不足" },
                { tag: "refused envelope", body: JSON.stringify({ ok: false, code: 4002, msg: "优惠码已过期" }), status: 200, text: "优惠码已过期" },
                { tag: "500 with a message", body: JSON.stringify({ code: 500, msg: "库存服务繁忙，请稍后再试" }), status: 500, text: "库存服务繁忙，请稍后再试" },
                { tag: "http without a message", body: "{}", status: 503, text: "下单失败" },
                { tag: "500 with a blank message", body: JSON.stringify({ msg: "  " }), status: 500, text: "下单失败" },
            ]
        }

        // A refused order shows the service's words where it sent some and
        // the fixed text otherwise, starts no payment and leaves the cart as
        // it was; the dialog opens again with what was typed.
        function test_orderFailure(data) {
            scriptCart([line(1, 1, 10, true)], { selectedCount: 1, totalPrice: 10 }, null)
            testCase.service.onOk("POST", "/store/cart/select", "null")
            testCase.service.on("POST", "/store/orders/create", data.body, data.status)
            const page = openPage(1200)
            checkoutThroughSheet(page)
            tryCompare(root, "messages", [data.text], 3000 * testTimeFactor)
            compare(page.pageState.checkingOut, false)
            compare(testCase.service.count("/pay/wechatNative"), 0)
            compare(testCase.service.count("/store/orders/create"), 1)
            compare(testCase.service.count("/store/cart"), 1)
            const sheet = findChild(page, "checkoutSheet")
            tryCompare(sheet, "visible", false)
            mouseClick(findChild(page, "store-cart-checkout-button"))
            tryCompare(sheet, "opened", true)
            compare(findChild(sheet, "couponField").text, " SAVE5 ")
            compare(findChild(sheet, "buyerMessageField").text, " 周末送 ")
        }

        // The page in each theme at window level: ground, cards and text follow
        // the palette.
        function test_themes_data() {
            return [
                { tag: "light", dark: false },
                { tag: "dark", dark: true },
                { tag: "system", dark: Application.styleHints.colorScheme === Qt.Dark },
            ]
        }

        function test_themes(data) {
            scriptCart([line(1, 1, 10, true)], { selectedCount: 1, totalPrice: 10 }, testCase.address)
            AppTheme.isDark = data.dark
            const page = openPage(1200)
            tryVerify(themeSettled, defaultTimeout, "the theme's colours fade in")
            waitForRendering(page)
            const palette = data.dark ? AppTheme.dark : AppTheme.light
            compare(cards(page)[0].background.color, palette.card)
            compare(findChild(page, "cartSummary").color, palette.foreground)
            const image = grabImage(root)
            compare(image.pixel(root.width - 4, root.height - 4), palette.pageBackground)
        }
    }
}
