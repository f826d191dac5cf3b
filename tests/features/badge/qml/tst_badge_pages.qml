pragma ComponentBehavior: Bound
import QtQuick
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
        id: wallComponent
        BadgeWallPage {
            width: 1200
            height: 800
        }
    }
    Component {
        id: detailComponent
        BadgeDetailPage {
            width: 1200
            height: 800
        }
    }

    ScaledTestCase {
        id: testCase
        name: "BadgePages"
        when: windowShown

        property FakeService service: null

        function init() {
            wait(0)
            testCase.service = createTemporaryObject(serviceComponent, root)
        }

        function test_wallCountsAndCards() {
            testCase.service.onOk("GET", "/badge/my", JSON.stringify({ records: [
                { id: 1, name: "首次通过", owned: true, description: "第一次" },
                { id: 2, title: "连续七天", isOwned: false, progress: 2.7, target: 7 }] }))
            testCase.service.onOk("GET", "/badge/stats", '{"total":20,"owned":1}')
            const page = createTemporaryObject(wallComponent, root)
            tryCompare(page, "kind", LoadKind.Loaded, 3000 * testTimeFactor)
            compare(findChild(page, "wallHeading").text, "已获得 1/20 枚徽章")
            const grid = findChild(page, "badgeGrid")
            tryCompare(grid, "count", 2)
            // The columns follow the width the grid has beside the rail.
            compare(grid.columns, page.columnsFor(grid.width))
            waitForRendering(grid)
            const owned = grid.itemAtIndex(0).children[0]
            const other = grid.itemAtIndex(1).children[0]
            compare(findChild(owned, "badgeName").text, "\u2068首次通过\u2069")
            compare(findChild(other, "badgeName").text, "\u2068连续七天\u2069")
            compare(owned.tint, AppTheme.primaryBlue)
            compare(other.tint, AppTheme.idleGrey)
            compare(findChild(other, "badgeTooltip").text, "暂无徽章介绍")

            // A long press shows the tip while held; hover still shows it after.
            const tip = findChild(owned, "badgeTooltip")
            mousePress(owned)
            tryVerify(() => tip.visible, 3000 * testTimeFactor)
            mouseRelease(owned)
            mouseMove(page, 1, page.height - 1)
            tryVerify(() => !tip.visible, 1000 * testTimeFactor)
            mouseMove(owned)
            tryVerify(() => tip.visible, 2000 * testTimeFactor)
        }

        function test_columns_data() {
            return [[1099, 5], [1100, 6], [799, 4], [800, 5], [559, 3], [560, 4]].map(
                        pair => ({ tag: String(pair[0]), width: pair[0], columns: pair[1] }))
        }
        function test_columns(data) {
            testCase.service.onOk("GET", "/badge/my", "[]")
            const page = createTemporaryObject(wallComponent, root)
            compare(page.columnsFor(data.width), data.columns)
        }

        function test_wallErrorRetries() {
            testCase.service.onSequence("GET", "/badge/my", [
                { body: JSON.stringify({ ok: false, code: 500, msg: "徽章服务繁忙" }) },
                { body: JSON.stringify({ ok: true, data: [] }) }])
            testCase.service.onOk("GET", "/badge/stats", "null")
            const page = createTemporaryObject(wallComponent, root)
            tryVerify(() => findChild(page, "wallError").visible, 3000 * testTimeFactor)
            compare(findChild(page, "errorMessage").text, "徽章服务繁忙")
            mouseClick(findChild(page, "retryButton"))
            tryCompare(page, "kind", LoadKind.Loaded, 3000 * testTimeFactor)
            compare(findChild(page, "wallHeading").text, "已获得 0/0 枚徽章")
        }

        function test_detail_data() {
            return [
                { tag: "owned, target 0", data: { id: 1, name: "首次通过", owned: true, progress: 3, target: 0 },
                  text: "已获得", bar: true, fill: 1, progress: "3/0" },
                { tag: "not owned, past target", data: { id: 2, name: "七天", progress: 5, target: 4 },
                  text: "未获得", bar: true, fill: 1, progress: "5/4" },
                { tag: "halfway", data: { id: 3, name: "百题", progress: 50, target: 100 },
                  text: "未获得", bar: true, fill: 0.5, progress: "50/100" },
                { tag: "progress without target", data: { id: 4, name: "夜猫子", progress: 1 },
                  text: "未获得", bar: false },
            ]
        }
        function test_detail(data) {
            testCase.service.onOk("GET", "/badge/detail", JSON.stringify(data.data))
            const page = createTemporaryObject(detailComponent, root, { code: "first_ac" })
            tryVerify(() => findChild(page, "badgeDetail").visible, 3000 * testTimeFactor)
            compare(testCase.service.requests("/badge/detail")[0].query.code, "first_ac")
            compare(findChild(page, "ownedText").text, data.text)
            compare(findChild(page, "progressTrack").visible, data.bar)
            if (data.bar) {
                const track = findChild(page, "progressTrack")
                fuzzyCompare(findChild(page, "progressFill").width, track.width * data.fill, 0.5)
                compare(findChild(page, "progressText").text, data.progress)
            }
            verify(findChild(page, "detailTrophy").visible)
        }

        function test_detailNotFound() {
            testCase.service.onOk("GET", "/badge/detail", "null")
            const page = createTemporaryObject(detailComponent, root, { code: "nope" })
            tryVerify(() => findChild(page, "badgeNotFound").visible, 3000 * testTimeFactor)
            compare(testCase.service.count("/badge/detail"), 1)
        }
    }
}
