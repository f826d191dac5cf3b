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
        id: listComponent
        StoreOrdersPage {
            height: 800
        }
    }
    Component {
        id: detailComponent
        StoreOrderDetailPage {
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
        name: "StoreOrdersPages"
        when: windowShown

        property FakeService service: null

        function init() {
            tryCompare(PaymentProviders, "paymentInProgress", false)
            testCase.service = createTemporaryObject(serviceComponent, root)
            root.messages = []
        }

        function cleanup() {
            AppTheme.isDark = false
        }

        function visibleChild(item, name) {
            const found = findChild(item, name)
            return found && found.visible ? found : null
        }

        function delegates(view) {
            const found = []
            for (let i = 0; i < view.contentItem.children.length; ++i) {
                const child = view.contentItem.children[i]
                if (child.orderId !== undefined)
                    found.push(child)
            }
            found.sort((a, b) => a.y - b.y)
            return found
        }

        function bodyOf(path) {
            const sent = testCase.service.requests(path)
            return JSON.parse(sent[sent.length - 1].body)
        }

        function scriptList(list) {
            testCase.service.onOk("GET", "/store/orders", JSON.stringify({ list: list }))
        }

        function test_list_data() {
            return [{ tag: "767", width: 767 }, { tag: "1200", width: 1200 }]
        }

        // The first page of ten; each card's texts, the status by its
        // fallbacks, and a tap that opens the order.
        function test_list(data) {
            scriptList([
                { id: 8001, ns: "S1", productTitle: "编程书", orderRealAmount: 59.8, payStatusStr: "未支付",
                  tradeStatusStr: "待付款", deliveryStatusStr: "未发货" },
                { id: 8002, ns: "S2", productTitle: "文具", orderRealAmount: 60 },
            ])
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go("/store/orders")
            const page = createTemporaryObject(listComponent, root, { width: data.width, router: router })
            tryVerify(() => !page.pageState.loading, 3000 * testTimeFactor)
            waitForRendering(page)
            compare(JSON.stringify(testCase.service.requests("/store/orders")[0].query), JSON.stringify({ page: "1", size: "10" }))
            const cards = delegates(findChild(page, "ordersList"))
            compare(cards.length, 2)
            compare(findChild(cards[0], "statusPillText").text, "待付款")
            compare(findChild(cards[0], "orderProgress").text, "支付：未支付  ·  发货：未发货")
            compare(cards[0].amountText, "实付 ¥59.80")
            compare(cards[0].nsText, "订单号：S1")
            compare(findChild(cards[1], "statusPillText").text, "处理中")
            compare(findChild(cards[1], "orderProgress").text, "支付：-  ·  发货：-")
            compare(cards[1].amountText, "实付 ¥60")
            mouseClick(cards[1])
            compare(router.currentLocation, "/store/orders/8002")
            compare(testCase.service.count("/store/orders"), 1)
        }

        function test_listStates_data() {
            return [
                { tag: "empty", body: JSON.stringify({ ok: true, code: 0, data: { list: [] } }), status: 200, text: "还没有商城订单" },
                { tag: "code rule", body: JSON.stringify({ ok: true, code: 4, msg: "订单服务维护中" }), status: 200, text: "订单服务维护中" },
                { tag: "http error", body: "{}", status: 502, text: "加载订单失败" },
            ]
        }

        function test_listStates(data) {
            testCase.service.on("GET", "/store/orders", data.body, data.status)
            const page = createTemporaryObject(listComponent, root, { width: 1200 })
            tryVerify(() => !page.pageState.loading, 3000 * testTimeFactor)
            compare(visibleChild(page, "ordersMessage").text, data.text)
            verify(visibleChild(page, "ordersList") === null)
        }

        // Pulling the list down and letting go loads it again.
        function test_pullToRefresh() {
            scriptList([{ id: 1, ns: "S1", productTitle: "书", orderRealAmount: 1 }])
            const page = createTemporaryObject(listComponent, root, { width: 1200 })
            tryVerify(() => !page.pageState.loading, 3000 * testTimeFactor)
            waitForRendering(page)
            const list = findChild(page, "ordersList")
            mouseDrag(list, list.width / 2, 20, 0, 300, Qt.LeftButton, Qt.NoModifier, 30)
            tryVerify(() => testCase.service.count("/store/orders") === 2, 3000 * testTimeFactor)
        }

        function detail(fields) {
            const order = { id: 77, ns: "S77", productTitle: "编程书 等 2 件", orderRealAmount: 59.8,
                            items: [{ id: 1, productTitle: "编程书", productSpec: "平装", productCount: 2, payAmount: 39.8 },
                                    { id: 2, productTitle: "铅笔", productCount: 1, payAmount: 20 }] }
            for (const key in fields)
                order[key] = fields[key]
            return order
        }

        function openDetail(order, width) {
            testCase.service.onOk("GET", "/store/orders/detail", JSON.stringify(order))
            const page = createTemporaryObject(detailComponent, root, { id: 77, width: width || 1200 })
            tryVerify(() => page.pageState.phase === LoadKind.Loaded, 3000 * testTimeFactor)
            waitForRendering(page)
            return page
        }

        function shownActions(page) {
            const names = []
            for (const name of ["store-order-pay-button", "store-order-message-button", "orderConfirmButton", "orderCancelButton"]) {
                if (visibleChild(page, name))
                    names.push(findChild(page, name).text)
            }
            return names
        }

        // Which actions an order offers, by its exact state: a text that
        // merely contains another state's word does not count.
        function test_actionsByState_data() {
            const all = ["继续支付", "留言", "确认收货", "取消订单"]
            return [
                { tag: "closed", fields: { tradeStatusStr: "交易关闭", trxNo: "T1" }, actions: [], status: "交易关闭" },
                { tag: "cancelled en", fields: { tradeStatusStr: "Cancelled", trxNo: "T1" }, actions: [], status: "Cancelled" },
                { tag: "paid by number", fields: { payStatus: 9 }, actions: ["留言", "确认收货", "取消订单"], status: "处理中" },
                { tag: "paid by text", fields: { payStatusStr: "已支付", trxNo: "T1" }, actions: ["留言", "确认收货", "取消订单"], status: "已支付" },
                { tag: "unpaid no trx", fields: { payStatusStr: "未支付" }, actions: ["留言", "确认收货", "取消订单"], status: "未支付" },
                { tag: "unpaid", fields: { payStatusStr: "unpaid", trxNo: "T1" }, actions: all, status: "unpaid" },
                { tag: "not ended", fields: { tradeStatusStr: "未结束", trxNo: "T1" }, actions: all, status: "未结束" },
                { tag: "pending", fields: { tradeStatusStr: "pending", payStatusStr: "unsuccessful", trxNo: "T1" }, actions: all, status: "pending" },
                // The families the service words an ended trade in.
                { tag: "finished", fields: { tradeStatusStr: "已完成", payStatus: 9, trxNo: "T1" }, actions: [], status: "已完成" },
                { tag: "timed out", fields: { tradeStatusStr: "超时关闭", trxNo: "T1" }, actions: [], status: "超时关闭" },
                { tag: "user cancelled", fields: { tradeStatusStr: "用户取消", trxNo: "T1" }, actions: [], status: "用户取消" },
                { tag: "closed order", fields: { tradeStatusStr: "已关闭订单", trxNo: "T1" }, actions: [], status: "已关闭订单" },
                { tag: "finished en", fields: { tradeStatusStr: "TRADE_FINISHED", trxNo: "T1" }, actions: [], status: "TRADE_FINISHED" },
                { tag: "not finished", fields: { tradeStatusStr: "未完成", trxNo: "T1" }, actions: all, status: "未完成" },
                { tag: "to be cancelled", fields: { tradeStatusStr: "待取消", trxNo: "T1" }, actions: all, status: "待取消" },
                { tag: "not closed en", fields: { tradeStatusStr: "not_closed", trxNo: "T1" }, actions: all, status: "not_closed" },
                { tag: "shipped", fields: { tradeStatusStr: "已发货", payStatus: 9, trxNo: "T1" }, actions: ["留言", "确认收货", "取消订单"], status: "已发货" },
            ]
        }

        function test_actionsByState(data) {
            const page = openDetail(detail(data.fields))
            compare(shownActions(page), data.actions)
            compare(findChild(findChild(page, "orderInfoCard"), "statusPillText").text, data.status)
            // Pay is filled; the others are outlined.
            for (const name of ["store-order-message-button", "orderConfirmButton", "orderCancelButton"]) {
                const button = visibleChild(page, name)
                if (button)
                    verify(button.background.border.width > 0 && !button.highlighted, name)
            }
        }

        // Info, address and lines; no address fields, no delivery card.
        function test_detailTexts() {
            let page = openDetail(detail({ payStatusStr: "已支付", buyerMsg: "周末送", deliveryAddrUsername: "王小明",
                                           deliveryAddrMobile: "138", deliveryAddrProvince: "广东省", deliveryAddrDetail: "科技园" }), 767)
            compare(findChild(page, "orderPayStatus").text, "支付状态：已支付")
            compare(findChild(page, "orderDeliveryStatus").text, "发货状态：-")
            compare(findChild(page, "orderBuyerMessage").text, "留言：周末送")
            compare(findChild(page, "orderAmount").text, "实付 ¥59.80")
            verify(visibleChild(page, "orderAddressCard") !== null)
            compare(page.pageState.addressContact, "王小明 138")
            compare(page.pageState.addressText, "广东省 科技园")
            compare(page.pageState.items.rowCount(), 2)

            page = openDetail(detail({}), 1200)
            verify(visibleChild(page, "orderAddressCard") === null)
            verify(visibleChild(page, "orderBuyerMessage") === null)
        }

        // While the order loads a destination does nothing; after a failed
        // load it goes, and the failure text follows the message rule.
        function test_loadingFrameAndFailure() {
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go("/store/orders/77")
            testCase.service.on("GET", "/store/orders/detail", "{}", 500, 400)
            const page = createTemporaryObject(detailComponent, root, { id: 77, width: 767, router: router })
            compare(page.pageState.phase, LoadKind.Loading)
            page.destinationSelected(0, "/")
            compare(router.currentLocation, "/store/orders/77")
            tryVerify(() => page.pageState.phase === LoadKind.Error, 3000 * testTimeFactor)
            compare(visibleChild(page, "orderError").text, "订单详情加载失败")
            compare(JSON.stringify(testCase.service.requests("/store/orders/detail")[0].query), JSON.stringify({ orderId: "77" }))
            page.destinationSelected(0, "/")
            compare(router.currentLocation, "/")
        }

        function test_cancelAndConfirm_data() {
            return [
                { tag: "cancel", button: "orderCancelButton", path: "/store/orders/cancel", done: "订单已取消", fail: "取消订单失败" },
                { tag: "confirm", button: "orderConfirmButton", path: "/store/orders/confirm", done: "已确认收货", fail: "确认收货失败" },
            ]
        }

        // Each sends the order id with no question, says so and loads the
        // order again; a refusal shows the service's text when the code rule
        // refused it, else the action's own.
        function test_cancelAndConfirm(data) {
            const page = openDetail(detail({ payStatusStr: "已支付" }))
            testCase.service.onOk("POST", data.path, "null")
            mouseClick(findChild(page, data.button))
            tryCompare(root, "messages", [data.done], 3000 * testTimeFactor)
            compare(bodyOf(data.path), { orderId: 77 })
            tryVerify(() => testCase.service.count("/store/orders/detail") === 2, 3000 * testTimeFactor)
            tryVerify(() => page.pageState.phase === LoadKind.Loaded, 3000 * testTimeFactor)

            testCase.service.on("POST", data.path, JSON.stringify({ ok: true, code: 1, msg: "只有已发货的订单可以确认收货" }))
            mouseClick(findChild(page, data.button))
            tryCompare(root, "messages", [data.done, "只有已发货的订单可以确认收货"], 3000 * testTimeFactor)
            testCase.service.on("POST", data.path, "{}", 500)
            mouseClick(findChild(page, data.button))
            tryCompare(root, "messages", [data.done, "只有已发货的订单可以确认收货", data.fail], 3000 * testTimeFactor)
            compare(testCase.service.count("/store/orders/detail"), 2)
        }

        // A modal dialog dims the page in both themes: the style's own
        // overlay would lighten a dark page to grey.
        function test_dialogDimsThePage_data() {
            return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
        }
        function test_dialogDimsThePage(data) {
            AppTheme.isDark = data.dark
            const page = openDetail(detail({}))
            const dialog = findChild(page, "orderMessageDialog")
            mouseClick(findChild(page, "store-order-message-button"))
            tryCompare(dialog, "opened", true)
            const overlay = dialog.Overlay.overlay
            const dimmers = []
            for (let i = 0; i < overlay.children.length; ++i) {
                const item = overlay.children[i]
                if (item.color !== undefined && item.width === overlay.width && item.height === overlay.height)
                    dimmers.push(item)
            }
            compare(dimmers.length, 1)
            const dim = dimmers[0].color
            verify(dim.a > 0.5 && dim.hslLightness < 0.25, "" + dim)
            dialog.close()
            tryCompare(dialog, "visible", false)
        }

        // The dialog starts from the order's message; an empty text sends
        // nothing, another is sent trimmed and the order loads again.
        function test_buyerMessage() {
            const page = openDetail(detail({ buyerMsg: "旧留言" }))
            const dialog = findChild(page, "orderMessageDialog")
            mouseClick(findChild(page, "store-order-message-button"))
            tryCompare(dialog, "opened", true)
            const field = findChild(dialog, "orderMessageField")
            compare(field.text, "旧留言")
            tryVerify(() => field.activeFocus, 1000 * testTimeFactor)
            compare(field.cursorPosition, 3)
            field.text = "   "
            mouseClick(findChild(dialog.footer, "orderMessageSave"))
            tryCompare(dialog, "visible", false)
            wait(50 * testTimeFactor) // nothing more: the blank message is not saved
            compare(testCase.service.count("/store/orders/message"), 0)

            testCase.service.onOk("POST", "/store/orders/message", "null")
            mouseClick(findChild(page, "store-order-message-button"))
            tryCompare(dialog, "opened", true)
            field.text = "  请周末送达 "
            mouseClick(findChild(dialog.footer, "orderMessageSave"))
            tryCompare(root, "messages", ["留言已更新"], 3000 * testTimeFactor)
            tryCompare(dialog, "visible", false)
            compare(bodyOf("/store/orders/message"), { orderId: 77, message: "请周末送达" })
            tryVerify(() => testCase.service.count("/store/orders/detail") === 2, 3000 * testTimeFactor)

            tryVerify(() => page.pageState.phase === LoadKind.Loaded, 3000 * testTimeFactor)
            waitForRendering(page)
            testCase.service.on("POST", "/store/orders/message", "{}", 500)
            mouseClick(findChild(page, "store-order-message-button"))
            tryCompare(dialog, "opened", true)
            field.text = "x"
            mouseClick(findChild(dialog.footer, "orderMessageCancel"))
            tryCompare(dialog, "visible", false)
            compare(testCase.service.count("/store/orders/message"), 1)
            mouseClick(findChild(page, "store-order-message-button"))
            tryCompare(dialog, "opened", true)
            field.text = "x"
            mouseClick(findChild(dialog.footer, "orderMessageSave"))
            tryCompare(root, "messages", ["留言已更新", "保存留言失败"], 3000 * testTimeFactor)
        }

        function test_pay_data() {
            return [
                { tag: "paid", query: '{"ok":true,"paid":true,"status":9}', message: "支付成功" },
                { tag: "failed", query: '{"ok":true,"paid":false,"status":2}', message: "支付失败" },
                { tag: "closed open", query: '{"ok":true,"paid":false,"status":1}', message: "" },
            ]
        }

        // "继续支付" pays with the prepay reply's amount and number under the
        // order's title; the page reads the order once when it opens and
        // once more when the payment has ended, whatever its answer.
        function test_pay(data) {
            const page = openDetail(detail({ payStatusStr: "未支付", trxNo: "OLD" }))
            page.pageState.paymentFlow.pollIntervalMs = 3600000
            page.pageState.paymentFlow.autoCloseMs = 600
            testCase.service.onOk("POST", "/store/orders/prepay", JSON.stringify({ orderId: 77, amount: 59.8, trxNo: "T-NEW" }))
            testCase.service.onOk("POST", "/pay/wechatNative", JSON.stringify({ codeUrl: "weixin://x", trxNo: "T-NEW" }))
            testCase.service.on("GET", "/pay/query", data.query)
            mouseClick(findChild(page, "store-order-pay-button"))
            const dialog = findChild(page, "paymentStatusDialog")
            tryCompare(dialog, "opened", true, 3000 * testTimeFactor)
            verify(page.pageState.busy)
            compare(bodyOf("/store/orders/prepay"), { orderId: 77 })
            compare(bodyOf("/pay/wechatNative").trxNo, "T-NEW")
            compare(findChild(dialog.contentItem, "paymentTitle").text, "编程书 等 2 件")
            compare(findChild(dialog.contentItem, "paymentAmount").text, "￥59.80")
            compare(page.pageState.phase, LoadKind.Loaded)
            compare(testCase.service.count("/store/orders/detail"), 1)
            verify(!findChild(page, "store-order-pay-button").enabled)
            page.pageState.pay()
            tryVerify(() => testCase.service.count("/pay/query") >= 1, 3000 * testTimeFactor)
            if (data.tag !== "paid") {
                tryVerify(() => !dialog.controller.querying, 3000 * testTimeFactor) // the answer is in
                const close = findChild(dialog.contentItem, "paymentCloseButton")
                mouseClick(close && close.visible ? close : findChild(dialog.contentItem, "paymentCloseIcon"))
            }
            tryCompare(dialog, "visible", false, 3000 * testTimeFactor)
            tryCompare(page.pageState, "busy", false, 3000 * testTimeFactor)
            compare(root.messages, data.message ? [data.message] : [])
            compare(testCase.service.count("/store/orders/prepay"), 1)
            tryVerify(() => page.pageState.phase === LoadKind.Loaded, 3000 * testTimeFactor)
            wait(100 * testTimeFactor) // nothing more: no third read
            compare(testCase.service.count("/store/orders/detail"), 2)
        }

        function test_payFailure_data() {
            return [
                { tag: "prepay refused", path: "/store/orders/prepay", body: JSON.stringify({ ok: true, code: 5, msg: "订单已过期" }), text: "订单已过期" },
                { tag: "prepay http", path: "/store/orders/prepay", body: "{}", status: 500, text: "拉起支付失败" },
                { tag: "native payment", path: "/pay/wechatNative", body: "{}", status: 500, text: "拉起支付失败" },
            ]
        }

        function test_payFailure(data) {
            const page = openDetail(detail({ trxNo: "OLD" }))
            testCase.service.onOk("POST", "/store/orders/prepay", JSON.stringify({ orderId: 77, amount: 59.8, trxNo: "T-NEW" }))
            testCase.service.on("POST", data.path, data.body, data.status || 200)
            mouseClick(findChild(page, "store-order-pay-button"))
            tryCompare(root, "messages", [data.text], 3000 * testTimeFactor)
            tryCompare(page.pageState, "busy", false, 3000 * testTimeFactor)
            verify(!findChild(page, "paymentStatusDialog").visible)
        }
    }
}
