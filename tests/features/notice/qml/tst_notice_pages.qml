pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Morvane
import Morvane.Test

Item {
    id: root
    width: 1200
    height: 700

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
        NoticeListPage {
            width: 1200
            height: 700
        }
    }
    Component {
        id: detailComponent
        NoticeDetailPage {
            width: 1200
            height: 700
        }
    }

    ScaledTestCase {
        id: testCase
        name: "NoticePages"
        when: windowShown

        property FakeService service: null

        readonly property string notices: JSON.stringify({ list: [
            { id: 5, title: "系统维护", publish_time: "2024-05-01T20:00:00+08:00", read_status: 0 },
            { id: 6, title: "新功能", readStatus: true }] })

        function init() {
            wait(0)
            testCase.service = createTemporaryObject(serviceComponent, root)
            testCase.service.onOk("GET", "/sysnotice/list", testCase.notices)
        }

        function openList(router) {
            const view = createTemporaryObject(listComponent, root, { router: router })
            tryVerify(() => view.notices.kind === LoadKind.Loaded, 3000 * testTimeFactor)
            waitForRendering(view)
            return view
        }

        function test_unreadBoldWithItsTime() {
            const view = openList(null)
            const unread = findChild(view, "noticeTile5")
            const read = findChild(view, "noticeTile6")
            verify(findChild(unread, "noticeTitle").font.bold)
            verify(!findChild(read, "noticeTitle").font.bold)
            verify(findChild(unread, "noticeTime").visible)
            verify(/^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}$/.test(findChild(unread, "noticeTime").text))
            verify(!findChild(read, "noticeTime").visible)
            compare(view.notices.unreadCount, 1)
        }

        // A pull loads the list again, the old rows shown until the reply.
        function test_pullRefreshes() {
            const view = openList(null)
            testCase.service.onOk("GET", "/sysnotice/list", JSON.stringify({ list: [{ id: 7, title: "新通知" }] }), 300)
            const list = findChild(view, "noticeList")
            mouseDrag(list, list.width / 2, 20, 0, 300, Qt.LeftButton, Qt.NoModifier, 30)
            tryVerify(() => view.notices.refreshing, 2000 * testTimeFactor)
            verify(findChild(view, "noticeTile5"))
            verify(list.visible)
            const spinner = findChild(view, "noticeRefreshing")
            verify(spinner !== null && spinner.visible, "spinner above the rows")
            tryVerify(() => findChild(view, "noticeTile7") !== null, 3000 * testTimeFactor)
            verify(!view.notices.refreshing)
            compare(testCase.service.count("/sysnotice/list"), 2)
        }

        // The mark-as-read request goes out before the page opens, and a
        // failed one still opens it; the row stays bold.
        function test_tapMarksReadThenPushes() {
            testCase.service.on("POST", "/sysnotice/read", JSON.stringify({ ok: false, code: 500, msg: "x" }), 500)
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go("/notices")
            const view = openList(router)
            mouseClick(findChild(view, "noticeTile5"))
            compare(router.currentLocation, "/notices")
            tryCompare(router, "currentLocation", "/notices/5", 3000 * testTimeFactor)
            const sent = testCase.service.requests("/sysnotice/read")
            compare(sent.length, 1)
            compare(sent[0].method, "POST")
            compare(sent[0].query.id, "5")
            compare(testCase.service.count("/sysnotice/detail"), 0)
            verify(findChild(findChild(view, "noticeTile5"), "noticeTitle").font.bold)
        }

        // A page no longer on top does not push when the mark comes back.
        function test_noPushWhenLeftMeanwhile() {
            testCase.service.onOk("POST", "/sysnotice/read", "null", 300)
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go("/notices")
            const view = openList(router)
            mouseClick(findChild(view, "noticeTile5"))
            view.pageState.active = false
            tryVerify(() => testCase.service.count("/sysnotice/read") === 1)
            wait(500 * testTimeFactor) // nothing more: the late mark pushes nothing
            compare(testCase.service.count("/sysnotice/read"), 1)
            compare(router.currentLocation, "/notices")
        }

        function test_detailStates() {
            testCase.service.onSequence("GET", "/sysnotice/detail", [
                { body: JSON.stringify({ ok: true, data: { id: 5, title: "系统维护", content: "<p>今晚维护</p>" } }) },
                { body: JSON.stringify({ ok: true, data: { id: 7, title: "空", content: "" } }) },
                { body: JSON.stringify({ ok: true, data: { id: 8, title: "无" } }) },
                { body: JSON.stringify({ ok: true, data: null }) }])
            const full = createTemporaryObject(detailComponent, root, { id: 5 })
            tryVerify(() => full.pageState.kind === LoadKind.Loaded, 3000 * testTimeFactor)
            verify(findChild(full, "htmlText").getText(0, 100).indexOf("今晚维护") >= 0)
            compare(testCase.service.count("/sysnotice/read"), 0)
            const empty = createTemporaryObject(detailComponent, root, { id: 7 })
            tryVerify(() => empty.pageState.kind === LoadKind.Loaded, 3000 * testTimeFactor)
            verify(!findChild(empty, "detailEmpty").visible)
            const none = createTemporaryObject(detailComponent, root, { id: 8 })
            tryVerify(() => none.pageState.kind === LoadKind.Loaded, 3000 * testTimeFactor)
            verify(findChild(none, "detailEmpty").visible)
            const missing = createTemporaryObject(detailComponent, root, { id: 9 })
            tryVerify(() => findChild(missing, "detailNotFound").visible, 3000 * testTimeFactor)
        }
    }
}
