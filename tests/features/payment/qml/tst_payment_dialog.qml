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

    Rectangle {
        anchors.fill: parent
        color: AppTheme.pageBackground
    }

    Component {
        id: serviceComponent
        FakeService {}
    }

    Component {
        id: hostComponent
        PaymentFlowHost {
            pollIntervalMs: 3600000
            autoCloseMs: 150
        }
    }

    Component {
        id: dialogComponent
        PaymentStatusDialog {}
    }

    TextEdit {
        id: pasteTarget
        visible: false
    }

    property var messages: []
    property var outcomes: []

    Connections {
        target: MessageService
        function onRequested(text: string, kind: int, durationMs: int) {
            root.messages = root.messages.concat([text])
        }
    }

    ScaledTestCase {
        id: testCase
        name: "PaymentStatusDialog"
        when: windowShown

        property FakeService service: null

        function init() {
            // A flow of the previous test ends once its host has gone.
            tryCompare(PaymentProviders, "paymentInProgress", false)
            testCase.service = createTemporaryObject(serviceComponent, root)
            root.messages = []
            root.outcomes = []
            AppTheme.isDark = false
        }

        function cleanup() {
            AppTheme.isDark = false
        }

        function scriptNative(codeUrl) {
            testCase.service.on("POST", "/pay/wechatNative",
                                JSON.stringify({ ok: true, data: { codeUrl: codeUrl, trxNo: "N-77" } }))
        }

        // A host and its dialog, the flow started.
        function openDialog(pollMs) {
            const host = createTemporaryObject(hostComponent, root)
            if (pollMs)
                host.pollIntervalMs = pollMs
            host.flowEnded.connect((outcome, message) => { root.outcomes = root.outcomes.concat([outcome]) })
            const dialog = createTemporaryObject(dialogComponent, root, { host: host })
            host.launch(59.9, "  商城订单 ", "T-1")
            tryCompare(dialog, "opened", true, 3000 * testTimeFactor)
            return dialog
        }

        function fuzzyColor(a, b) {
            return Math.abs(a.r - b.r) < 0.01 && Math.abs(a.g - b.g) < 0.01 && Math.abs(a.b - b.b) < 0.01
        }

        function shown(dialog, name) {
            const item = findChild(dialog.contentItem, name)
            return item && item.visible ? item : null
        }

        function test_paidClosesItselfWithTheAnswer() {
            scriptNative("http://127.0.0.1:1/scan?trx=N-77")
            testCase.service.onSequence("GET", "/pay/query", [
                { body: '{"ok":true,"paid":false,"status":1}' },
                { body: '{"ok":true,"paid":true,"status":9}' },
            ])
            const dialog = openDialog(200)
            compare(shown(dialog, "paymentTitle").text, "商城订单")
            compare(shown(dialog, "paymentAmount").text, "￥59.90")
            compare(shown(dialog, "paymentOrderNumber").text, "订单号：N-77")
            const qr = shown(dialog, "paymentQrCode")
            compare(qr.text, "http://127.0.0.1:1/scan?trx=N-77")
            verify(qr.encoded)
            compare(shown(dialog, "paymentQrPanel").width, 220)
            verify(!shown(dialog, "paymentQrSpinner"))
            verify(shown(dialog, "paymentCopyLinkButton"))
            verify(dialog.width <= 460)
            compare(dialog.closePolicy, Popup.NoAutoClose)
            verify(dialog.modal)
            // A store order opens no membership, and the dialog does not say it would.
            verify(!shown(dialog, "paymentMembershipNote"))
            tryCompare(shown(dialog, "paymentStatusText"), "text", "支付成功", 3000 * testTimeFactor)
            compare(shown(dialog, "paymentStatusText").color, AppTheme.paymentSuccess)
            verify(!shown(dialog, "paymentQuerySpinner"))
            verify(dialog.opened)
            tryCompare(dialog, "visible", false, 2000 * testTimeFactor)
            compare(root.outcomes, [PaymentFlowHost.Paid])
            compare(testCase.service.count("/pay/query"), 2)
        }

        function test_failedShowsCloseButton() {
            scriptNative("weixin:x")
            testCase.service.on("GET", "/pay/query", '{"ok":true,"paid":true,"status":2}')
            const dialog = openDialog()
            tryVerify(() => shown(dialog, "paymentCloseButton") !== null, 3000 * testTimeFactor)
            const status = shown(dialog, "paymentStatusText")
            // The line cross-fades to its new text.
            tryCompare(status, "text", "支付未完成，请重新扫码")
            compare(status.color, AppTheme.errorRed)
            mouseClick(shown(dialog, "paymentCloseButton"))
            tryCompare(dialog, "visible", false)
            compare(root.outcomes, [PaymentFlowHost.Failed])
        }

        function test_queryFailureShowsItsMessage() {
            scriptNative("weixin:x")
            testCase.service.on("GET", "/pay/query", '{"state":false,"msg":"订单处理中"}')
            const dialog = openDialog()
            tryVerify(() => shown(dialog, "paymentErrorText") !== null, 3000 * testTimeFactor)
            compare(shown(dialog, "paymentErrorText").text, "订单处理中")
            compare(shown(dialog, "paymentErrorText").color, AppTheme.errorRed)
            compare(shown(dialog, "paymentStatusText").text, "等待支付完成...")
            verify(!shown(dialog, "paymentCloseButton"))
            mouseClick(findChild(dialog.contentItem, "paymentCloseIcon"))
            tryCompare(dialog, "visible", false)
            compare(root.outcomes, [PaymentFlowHost.Open])
        }

        function test_withoutCodeUrlASpinnerStandsIn() {
            scriptNative("")
            testCase.service.onNever("GET", "/pay/query")
            const dialog = openDialog()
            verify(shown(dialog, "paymentQrSpinner"))
            verify(!shown(dialog, "paymentQrCode"))
            verify(!shown(dialog, "paymentCopyLinkButton"))
            verify(shown(dialog, "paymentQuerySpinner"))
            compare(shown(dialog, "paymentStatusText").color, AppTheme.paymentWaiting)
            // Closing before any answer hands back nothing and leaves no poll.
            mouseClick(findChild(dialog.contentItem, "paymentCloseIcon"))
            tryCompare(dialog, "visible", false)
            compare(root.outcomes, [PaymentFlowHost.Open])
            wait(100 * testTimeFactor) // nothing more: no poll after closing
            compare(testCase.service.count("/pay/query"), 1)
        }

        function test_copiesTheNumberAndTheLink() {
            scriptNative("weixin:pay-link")
            testCase.service.onNever("GET", "/pay/query")
            const dialog = openDialog()
            mouseClick(shown(dialog, "paymentOrderNumber"))
            pasteTarget.text = ""
            pasteTarget.paste()
            compare(pasteTarget.text, "N-77")
            mouseClick(shown(dialog, "paymentCopyLinkButton"))
            pasteTarget.text = ""
            pasteTarget.paste()
            compare(pasteTarget.text, "weixin:pay-link")
            compare(root.messages, ["订单号已复制", "支付链接已复制"])
            verify(dialog.opened)
        }

        function test_aFailedNativeRequestOpensNothing() {
            testCase.service.on("POST", "/pay/wechatNative", '{"ok":false,"code":4003,"msg":"订单已关闭"}')
            const host = createTemporaryObject(hostComponent, root)
            host.flowEnded.connect((outcome, message) => { root.outcomes = root.outcomes.concat([message]) })
            const dialog = createTemporaryObject(dialogComponent, root, { host: host })
            host.launch(1, "x", "T")
            tryCompare(root, "outcomes", ["订单已关闭"], 3000 * testTimeFactor)
            verify(!dialog.visible)
        }

        function test_themes_data() {
            return [
                { tag: "light", dark: false },
                { tag: "dark", dark: true },
                { tag: "system", dark: Application.styleHints.colorScheme === Qt.Dark },
            ]
        }

        function test_themes(data) {
            AppTheme.isDark = data.dark
            scriptNative("weixin:x")
            testCase.service.onNever("GET", "/pay/query")
            const dialog = openDialog()
            const palette = data.dark ? AppTheme.dark : AppTheme.light
            // The theme's colours fade; on a busy machine the fade's last
            // frame comes late, so wait for the settled colours.
            tryVerify(() => Qt.colorEqual(dialog.background.color, palette.card), 3000 * testTimeFactor)
            tryVerify(() => Qt.colorEqual(shown(dialog, "paymentTitle").color, palette.foreground), 3000 * testTimeFactor)
            // The card, inside its rounded corner, and the QR panel's white,
            // once the dialog has come to rest.
            const panel = shown(dialog, "paymentQrPanel")
            tryVerify(() => {
                waitForRendering(root)
                const image = grabImage(root)
                const corner = panel.mapToItem(root, 2, panel.height / 2)
                return fuzzyColor(image.pixel(dialog.x + 12, dialog.y + 40), palette.card)
                    && fuzzyColor(image.pixel(corner.x, corner.y), AppTheme.qrBackground)
            }, 3000 * testTimeFactor)
            mouseClick(findChild(dialog.contentItem, "paymentCloseIcon"))
            tryCompare(dialog, "visible", false)
        }
    }
}
