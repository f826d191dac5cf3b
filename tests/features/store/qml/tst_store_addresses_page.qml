pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtTest
import Morvane
import Morvane.Test

Item {
    id: root
    width: 1200
    height: 800

    // The window's theme switch as the root window has it.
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
        StoreAddressesPage {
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

    readonly property var home: ({ id: 1, username: "小明", mobile: "13800138000", province: "广东省", city: "广州市",
                                   district: "天河区", detail: "体育西路 1 号", zipcode: "510000", isDefault: true })
    readonly property var school: ({ id: 2, username: "小红", mobile: "13900139000", province: "北京市", city: "  ",
                                     district: "海淀区", detail: "中关村大街", zipcode: "", isDefault: false })

    ScaledTestCase {
        id: testCase
        name: "StoreAddressesPage"
        when: windowShown

        property FakeService service: null

        function init() {
            wait(0)
            testCase.service = createTemporaryObject(serviceComponent, root)
            root.messages = []
            AppTheme.isDark = false
        }

        function cleanup() {
            AppTheme.isDark = false
        }

        function scriptList(list) {
            testCase.service.onOk("GET", "/store/addresses", JSON.stringify(list))
        }

        function openPage(width) {
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go("/me")
            router.push("/store/addresses")
            const page = createTemporaryObject(pageComponent, root, { width: width ? width : 1200, router: router })
            verify(page)
            return page
        }

        function visibleChild(item, name) {
            const found = findChild(item, name)
            return found && found.visible ? found : null
        }

        function cards(page) {
            const list = findChild(page, "addressList")
            const out = []
            const children = list.contentItem.children
            for (let i = 0; i < children.length; ++i) {
                if (children[i].objectName === "addressCard")
                    out.push(children[i])
            }
            out.sort((a, b) => a.y - b.y)
            return out
        }

        function cardText(card) {
            const parts = [findChild(card, "addressName").text, findChild(card, "addressFull").text]
            if (visibleChild(card, "addressDefaultLabel"))
                parts.push("默认地址")
            if (visibleChild(card, "addressZipcode"))
                parts.push(findChild(card, "addressZipcode").text)
            if (visibleChild(card, "setDefaultButton"))
                parts.push("设为默认")
            return parts.join(" | ")
        }

        function openLoaded(list, width) {
            scriptList(list)
            const page = openPage(width)
            tryVerify(() => visibleChild(page, "addressList") !== null, 3000 * testTimeFactor)
            waitForRendering(page)
            return page
        }

        function openDialog(page, card) {
            if (card)
                mouseClick(findChild(card, "editAddressButton"))
            else
                mouseClick(findChild(page, "addAddressButton"))
            tryVerify(() => page.editDialog && page.editDialog.opened, 3000 * testTimeFactor)
            return page.editDialog
        }

        function field(dialog, name) {
            return findChild(dialog.contentItem, name)
        }

        // Keys for what a keyboard types here; Chinese goes in as an input method would.
        function typeInto(item, text) {
            mouseClick(item)
            item.selectAll()
            keyClick(Qt.Key_Delete)
            for (const ch of text) {
                if (ch.charCodeAt(0) < 128)
                    keyClick(ch)
                else
                    item.insert(item.cursorPosition, ch)
            }
        }

        function test_cardsInServiceOrder_data() {
            return [{ tag: "767", width: 767 }, { tag: "1200", width: 1200 }]
        }

        function test_cardsInServiceOrder(data) {
            const page = openLoaded([root.school, root.home], data.width)
            compare(cards(page).map(cardText), [
                "小红  13900139000 | 北京市 海淀区 中关村大街 | 设为默认",
                "小明  13800138000 | 广东省 广州市 天河区 体育西路 1 号 | 默认地址 | 邮编：510000",
            ])
            verify(findChild(page, "backButton").visible)
            // The content is limited to 980 px and centred.
            verify(cards(page)[0].width <= 980 - 32)
        }

        function test_loadStates() {
            testCase.service.onNever("GET", "/store/addresses")
            let page = openPage()
            verify(visibleChild(page, "addressesLoading"))
            page.destroy()
            wait(0)

            scriptList([])
            page = openPage()
            tryVerify(() => visibleChild(page, "addressesEmpty") !== null, 3000 * testTimeFactor)
            compare(findChild(page, "addressesEmpty").text, "还没有收货地址")

            testCase.service.on("GET", "/store/addresses", '{"ok":true,"code":401,"msg":"请先登录"}')
            page.pageState.loadAddresses()
            tryVerify(() => visibleChild(page, "addressesError") !== null, 3000 * testTimeFactor)
            compare(findChild(page, "addressesError").text, "请先登录")

            // A refusal of the shared client shows the page's own text.
            testCase.service.on("GET", "/store/addresses", '{"ok":false,"code":500,"msg":"服务繁忙"}', 500)
            page.pageState.loadAddresses()
            tryVerify(() => !page.pageState.loading, 3000 * testTimeFactor)
            compare(findChild(page, "addressesError").text, "加载收货地址失败")
        }

        function test_deleteAndSetDefault_data() {
            return [
                { tag: "delete", button: "deleteAddressButton", path: "/store/addresses/delete", ok: ["地址已删除"],
                  fallback: "删除地址失败" },
                { tag: "set default", button: "setDefaultButton", path: "/store/addresses/setdefault", ok: [],
                  fallback: "设置默认地址失败" },
            ]
        }

        function test_deleteAndSetDefault(data) {
            const page = openLoaded([root.school, root.home])
            // A failure leaves the list as it was.
            testCase.service.on("POST", data.path, '{"ok":false,"code":500}', 500)
            testCase.service.clearRequests()
            mouseClick(findChild(cards(page)[0], data.button))
            tryCompare(root, "messages", [data.fallback], 3000 * testTimeFactor)
            compare(testCase.service.count("/store/addresses"), 0)
            compare(cards(page).length, 2)

            // The service's answer decides what the list shows next.
            root.messages = []
            testCase.service.onOk("POST", data.path, "null")
            const after = Object.assign({}, root.school, { isDefault: true })
            scriptList([after])
            mouseClick(findChild(cards(page)[0], data.button))
            tryVerify(() => cards(page).length === 1, 3000 * testTimeFactor)
            compare(root.messages, data.ok)
            const sent = testCase.service.requests(data.path)
            compare(JSON.parse(sent[sent.length - 1].body).id, 2)
            verify(visibleChild(cards(page)[0], "addressDefaultLabel"))
            verify(!visibleChild(cards(page)[0], "setDefaultButton"))
        }

        function test_deleteDefaultAsksNothing() {
            const page = openLoaded([root.home, root.school])
            testCase.service.onOk("POST", "/store/addresses/delete", "null")
            scriptList([Object.assign({}, root.school, { isDefault: true })])
            mouseClick(findChild(cards(page)[0], "deleteAddressButton"))
            tryVerify(() => cards(page).length === 1, 3000 * testTimeFactor)
            compare(root.messages, ["地址已删除"])
            verify(visibleChild(cards(page)[0], "addressDefaultLabel"))
        }

        function test_addChecksFieldsAndSendsNullZipcode() {
            scriptList([])
            const page = openPage()
            tryVerify(() => visibleChild(page, "addressesEmpty") !== null, 3000 * testTimeFactor)
            const dialog = openDialog(page, null)
            compare(dialog.title, "新增地址")
            compare(field(dialog, "address-region-text").text, "请选择省、市、区县")
            compare(field(dialog, "address-region-text").color, AppTheme.hint)

            mouseClick(findChild(dialog.footer, "address-save-button"))
            compare(field(dialog, "address-username-error").text, "请输入收货人")
            compare(field(dialog, "address-mobile-error").text, "请输入手机号")
            compare(field(dialog, "address-region-error").text, "请选择所在地区")
            compare(field(dialog, "address-detail-error").text, "请输入详细地址")
            compare(testCase.service.count("/store/addresses/save"), 0)

            typeInto(field(dialog, "address-username-field"), "小明")
            typeInto(field(dialog, "address-mobile-field"), " 1380013800 ")
            compare(field(dialog, "address-mobile-error").text, "请输入正确的手机号")
            keyClick("0")
            typeInto(field(dialog, "address-mobile-field"), " 13800138000 ")
            compare(field(dialog, "address-mobile-error").visible, false)
            typeInto(field(dialog, "address-detail-field"), "体育西路 1 号")

            // The picker, by keyboard: Enter on the region field opens it, Enter confirms.
            field(dialog, "address-region-picker").forceActiveFocus()
            keyClick(Qt.Key_Return)
            const picker = dialog.regionPicker
            tryCompare(picker, "opened", true)
            tryVerify(() => findChild(picker.contentItem, "regionProvinceColumn").activeFocus)
            keyClick(Qt.Key_Return)
            tryCompare(picker, "visible", false)
            compare(field(dialog, "address-region-text").text, "北京市 / 北京市 / 东城区")
            compare(field(dialog, "address-region-error").visible, false)

            testCase.service.onOk("POST", "/store/addresses/save", JSON.stringify(Object.assign({}, root.home, { id: 5 })), 300)
            scriptList([root.home])
            mouseClick(findChild(dialog.footer, "address-save-button"))
            verify(dialog.dialogState.saving)
            verify(!findChild(dialog.footer, "address-cancel-button").enabled)
            verify(findChild(dialog.footer, "address-save-buttonSpinner").visible)
            // Neither a tap outside nor the region field does anything while saving.
            mouseClick(root, 5, 5)
            mouseClick(field(dialog, "address-region-picker"))
            verify(!picker.visible)
            verify(dialog.opened)
            tryVerify(() => page.editDialog === null, 3000 * testTimeFactor)
            tryVerify(() => visibleChild(page, "addressList") !== null, 3000 * testTimeFactor)
            const sent = JSON.parse(testCase.service.requests("/store/addresses/save")[0].body)
            compare(sent, { username: "小明", mobile: "13800138000", province: "北京市", city: "北京市",
                            district: "东城区", detail: "体育西路 1 号", zipcode: null })
        }

        function test_editBlankCityNeedsANewRegion() {
            const page = openLoaded([root.school])
            const dialog = openDialog(page, cards(page)[0])
            compare(dialog.title, "编辑地址")
            compare(field(dialog, "address-username-field").text, "小红")
            compare(field(dialog, "address-region-text").text, "北京市 / 海淀区")
            mouseClick(findChild(dialog.footer, "address-save-button"))
            compare(field(dialog, "address-region-error").text, "请选择所在地区")
            compare(field(dialog, "address-username-error").visible, false)

            // The picker opens on the known province; cancelling it changes nothing.
            mouseClick(field(dialog, "address-region-picker"))
            const picker = dialog.regionPicker
            tryCompare(picker, "opened", true)
            // The city is unknown, so the levels from it start at their first entry.
            compare([picker.regions.province, picker.regions.city, picker.regions.district], ["北京市", "北京市", "东城区"])
            mouseClick(findChild(picker.footer, "regionCancelButton"))
            tryCompare(picker, "visible", false)
            compare(field(dialog, "address-region-text").text, "北京市 / 海淀区")

            mouseClick(field(dialog, "address-region-picker"))
            tryCompare(picker, "opened", true)
            mouseClick(findChild(picker.footer, "regionConfirmButton"))
            tryCompare(picker, "visible", false)
            compare(field(dialog, "address-region-error").visible, false)

            // A failed save keeps the dialog and what was typed.
            testCase.service.on("POST", "/store/addresses/save", '{"ok":true,"code":4001,"msg":"地址数量已达上限"}')
            mouseClick(findChild(dialog.footer, "address-save-button"))
            tryCompare(root, "messages", ["地址数量已达上限"], 3000 * testTimeFactor)
            verify(dialog.opened)
            verify(!dialog.dialogState.saving)
            compare(JSON.parse(testCase.service.requests("/store/addresses/save")[0].body).id, 2)

            testCase.service.on("POST", "/store/addresses/save", '{"ok":false,"code":500}', 500)
            mouseClick(findChild(dialog.footer, "address-save-button"))
            tryCompare(root, "messages", ["地址数量已达上限", "保存地址失败"], 3000 * testTimeFactor)

            // "取消" closes with no result: no reload.
            testCase.service.clearRequests()
            mouseClick(findChild(dialog.footer, "address-cancel-button"))
            tryVerify(() => page.editDialog === null, 3000 * testTimeFactor)
            wait(100 * testTimeFactor) // nothing more: no reload
            compare(testCase.service.count("/store/addresses"), 0)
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
            const page = openLoaded([root.home])
            tryVerify(themeSettled, defaultTimeout, "the theme's colours fade in")
            waitForRendering(page)
            const palette = data.dark ? AppTheme.dark : AppTheme.light
            const card = cards(page)[0]
            compare(card.background.color, palette.card)
            compare(findChild(card, "addressName").color, palette.foreground)
            const image = grabImage(page)
            compare(image.pixel(page.width - 4, page.height - 4), palette.pageBackground)
        }
    }
}
