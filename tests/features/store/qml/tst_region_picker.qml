pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Morvane.Test
import Morvane

Item {
    id: root
    width: 900
    height: 700

    Component {
        id: pickerComponent
        RegionPicker {}
    }

    ScaledTestCase {
        id: testCase
        name: "RegionPicker"
        when: windowShown

        function openPicker(province, city, district) {
            const picker = createTemporaryObject(pickerComponent, root)
            const spy = createTemporaryObject(spyComponent, root, { target: picker })
            picker.pick(province, city, district)
            tryCompare(picker, "opened", true)
            return { picker: picker, spy: spy }
        }

        Component {
            id: spyComponent
            SignalSpy { signalName: "picked" }
        }

        function column(picker, name) {
            return findChild(picker.contentItem, name)
        }

        // The highlighted row's text of a column.
        function chosenText(column) {
            const items = column.list.contentItem.children
            for (let i = 0; i < items.length; ++i) {
                if (items[i].objectName === "regionRow" && items[i].highlighted)
                    return items[i].text
            }
            return ""
        }

        function rowNamed(column, text) {
            const items = column.list.contentItem.children
            for (let i = 0; i < items.length; ++i) {
                if (items[i].objectName === "regionRow" && items[i].text === text)
                    return items[i]
            }
            return null
        }

        function test_opensOnTheInitialChoice_data() {
            return [
                { tag: "known names", initial: ["广东省", "深圳市", "南山区"], shown: ["广东省", "深圳市", "南山区"] },
                { tag: "nothing chosen", initial: ["", "", ""], shown: ["北京市", "北京市", "东城区"] },
                { tag: "a city the province lacks", initial: ["浙江省", "深圳市", ""], shown: ["浙江省", "杭州市", "上城区"] },
            ]
        }

        function test_opensOnTheInitialChoice(data) {
            const opened = openPicker(data.initial[0], data.initial[1], data.initial[2])
            const picker = opened.picker
            waitForRendering(picker.contentItem)
            compare([chosenText(column(picker, "regionProvinceColumn")),
                     chosenText(column(picker, "regionCityColumn")),
                     chosenText(column(picker, "regionDistrictColumn"))], data.shown)
            // The chosen row of a long column is scrolled into view.
            verify(rowNamed(column(picker, "regionDistrictColumn"), data.shown[2]).visible)
            mouseClick(findChild(picker.footer, "regionConfirmButton"))
            compare(opened.spy.count, 1)
            compare(Array.from(opened.spy.signalArguments[0]), data.shown)
            tryCompare(picker, "visible", false)
        }

        function test_clicksChooseLevelByLevel() {
            const opened = openPicker("北京市", "北京市", "海淀区")
            const picker = opened.picker
            waitForRendering(picker.contentItem)
            mouseClick(rowNamed(column(picker, "regionProvinceColumn"), "天津市"))
            compare([picker.regions.province, picker.regions.city, picker.regions.district], ["天津市", "天津市", "和平区"])
            waitForRendering(picker.contentItem)
            mouseClick(rowNamed(column(picker, "regionDistrictColumn"), "河西区"))
            mouseClick(findChild(picker.footer, "regionConfirmButton"))
            compare(Array.from(opened.spy.signalArguments[0]), ["天津市", "天津市", "河西区"])
        }

        function test_keyboard() {
            const opened = openPicker("广东省", "广州市", "越秀区")
            const picker = opened.picker
            const provinces = column(picker, "regionProvinceColumn")
            tryCompare(provinces, "activeFocus", true)
            keyClick(Qt.Key_Down)
            compare(picker.regions.province, "广西壮族自治区")
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Right)
            verify(column(picker, "regionCityColumn").activeFocus)
            keyClick(Qt.Key_Down)
            compare(picker.regions.city, "韶关市")
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_End)
            const last = picker.regions.district
            keyClick(Qt.Key_Home)
            keyClick(Qt.Key_Down)
            verify(picker.regions.district !== last)
            const district = picker.regions.district
            keyClick(Qt.Key_Left)
            verify(column(picker, "regionCityColumn").activeFocus)
            keyClick(Qt.Key_Return)
            compare(Array.from(opened.spy.signalArguments[0]), ["广东省", "韶关市", district])
            tryCompare(picker, "visible", false)
        }

        function test_cancelReportsNothing_data() {
            return [{ tag: "取消" }, { tag: "Escape" }, { tag: "outside" }]
        }

        function test_cancelReportsNothing(data) {
            const opened = openPicker("广东省", "广州市", "越秀区")
            const picker = opened.picker
            keyClick(Qt.Key_Down)
            if (data.tag === "取消")
                mouseClick(findChild(picker.footer, "regionCancelButton"))
            else if (data.tag === "Escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(root, 5, 5)
            tryCompare(picker, "visible", false)
            compare(opened.spy.count, 0)
        }
    }
}
