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
        id: pageComponent
        FavoriteQuestionsPage {
            width: 1200
            height: 700
        }
    }

    ScaledTestCase {
        id: testCase
        name: "FavoriteQuestionsPage"
        when: windowShown

        property FakeService service: null

        function page(first, count, number, hasMore) {
            const items = []
            for (let id = first; id < first + count; ++id)
                items.push({ id: id, title: "题目 " + id, summary: id % 2 ? "摘要 " + id : "", favoritedAt: "2024-03-05T10:00:00" })
            return { body: JSON.stringify({ ok: true, data: { items: items, total: 21, page: number, hasMore: hasMore } }) }
        }

        function init() {
            wait(0)
            testCase.service = createTemporaryObject(serviceComponent, root)
        }

        function openPage(router) {
            const view = createTemporaryObject(pageComponent, root, { router: router })
            tryVerify(() => view.favorites.kind === LoadKind.Loaded, 3000 * testTimeFactor)
            waitForRendering(view)
            return view
        }

        function test_loadMoreOnScrollThenTheEnd() {
            testCase.service.onSequence("GET", "/questions/favorites", [
                testCase.page(1, 20, 1, true),
                { body: JSON.stringify({ ok: true, data: { items: [{ id: 0, title: "", summary: "", favoritedAt: "2024-03-05T10:00:00" }],
                                                           total: 21, page: 2, hasMore: false } }) }])
            const view = openPage(null)
            const list = findChild(view, "favoritesList")
            verify(!findChild(view, "noMore").visible)
            const first = findChild(view, "favoriteTile0")
            compare(findChild(first, "favoriteDate").text, "收藏于 2024-03-05")
            verify(findChild(first, "favoriteSummary").visible)
            verify(!findChild(findChild(view, "favoriteTile1"), "favoriteSummary").visible)
            list.contentY = list.contentHeight + list.bottomMargin - list.height - 100
            tryVerify(() => view.favorites.count === 21, 3000 * testTimeFactor)
            compare(testCase.service.requests("/questions/favorites")[1].query.page, "2")
            list.positionViewAtEnd()
            tryVerify(() => findChild(view, "noMore").visible, 2000 * testTimeFactor)
            compare(findChild(findChild(view, "favoriteTile20"), "favoriteTitle").text, "未命名题目")
        }

        function test_tileOpensItsQuestion() {
            testCase.service.onOk("GET", "/questions/favorites", JSON.stringify({
                items: [{ id: 88, title: "Hello" }, { title: "无编号" }], total: 2, page: 1, hasMore: false }))
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go("/me/favorites")
            const view = openPage(router)
            mouseClick(findChild(view, "favoriteTile1"))
            wait(50 * testTimeFactor) // nothing more: the tile with no id opens nothing
            compare(router.currentLocation, "/me/favorites")
            mouseClick(findChild(view, "favoriteTile0"))
            compare(router.currentLocation, "/questions/88")
        }

        function test_emptyAndError() {
            testCase.service.onSequence("GET", "/questions/favorites", [
                { body: JSON.stringify({ ok: false, code: 500, msg: "服务繁忙" }), status: 500 },
                { body: JSON.stringify({ ok: true, data: { items: [], total: 0, page: 1 } }) }])
            const view = createTemporaryObject(pageComponent, root)
            tryVerify(() => findChild(view, "favoritesError").visible, 3000 * testTimeFactor)
            compare(findChild(view, "errorMessage").text, "服务繁忙")
            mouseClick(findChild(view, "retryButton"))
            tryVerify(() => findChild(view, "favoritesEmpty").visible, 3000 * testTimeFactor)
            verify(!findChild(view, "favoritesList").visible)
        }
    }
}
