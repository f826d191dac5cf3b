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
        NewsListPage {
            width: 1200
            height: 700
        }
    }
    Component {
        id: detailComponent
        NewsDetailPage {
            width: 1200
            height: 700
        }
    }

    ScaledTestCase {
        id: testCase
        name: "NewsPages"
        when: windowShown

        property FakeService service: null

        function init() {
            wait(0)
            testCase.service = createTemporaryObject(serviceComponent, root)
        }

        function cleanup() {
            AppTheme.isDark = false
        }

        function articles(first, count) {
            const list = []
            for (let id = first; id < first + count; ++id)
                list.push(id % 2 ? { id: id, title: "文章 " + id, brief: "简介 " + id } : { id: id, title: "文章 " + id })
            return list
        }

        function page(number, count, hasNext) {
            return { body: JSON.stringify({ ok: true, code: 0, msg: "ok",
                                            data: { records: testCase.articles((number - 1) * 20 + 1, count),
                                                    page: number, hasNext: hasNext } }) }
        }

        function openList(router) {
            const view = createTemporaryObject(listComponent, root, { router: router || null })
            tryVerify(() => view.news.kind === LoadKind.Loaded, 3000 * testTimeFactor)
            waitForRendering(view)
            return view
        }

        // Scrolling down to the end loads the next page once, keeps the tiles
        // already made, and ends with "没有更多了" and no further request.
        function test_scrollLoadsMoreUntilTheLastPage() {
            testCase.service.onSequence("GET", "/lastnews", [page(1, 20, true), page(2, 5, false)])
            const view = openList()
            const list = findChild(view, "newsList")
            compare(findChild(findChild(list, "newsTile1"), "newsSummary").text, "简介 1")
            verify(!findChild(findChild(list, "newsTile2"), "newsSummary").visible)
            // Down in small steps, as a wheel does: the list's height estimate
            // settles as tiles of both heights are made.
            const left = () => list.originY + list.contentHeight + list.bottomMargin - list.height - list.contentY
            while (left() > 300) {
                list.contentY += Math.min(50, left() - 280)
                list.forceLayout()
            }
            wait(50 * testTimeFactor) // nothing more: no second page yet
            compare(testCase.service.count("/lastnews"), 1)
            // The last tile made so far: how far the list makes them ahead
            // depends on the tiles' heights, and so on the fonts.
            let made = 19
            while (made > 0 && list.itemAtIndex(made) === null)
                --made
            verify(made >= 10, "tiles made: " + made)
            const last = list.itemAtIndex(made)
            list.contentY += left() - 100
            tryVerify(() => view.news.count === 25, 3000 * testTimeFactor)
            compare(testCase.service.count("/lastnews"), 2)
            compare(testCase.service.requests("/lastnews")[1].query.page, "2")
            verify(list.itemAtIndex(made) === last)
            list.positionViewAtEnd()
            tryVerify(() => findChild(view, "noMore").visible, 3000 * testTimeFactor)
            list.contentY -= 50
            list.positionViewAtEnd()
            wait(100 * testTimeFactor) // nothing more: no page past the last
            compare(testCase.service.count("/lastnews"), 2)
        }

        function test_tapOpensTheArticle() {
            testCase.service.onOk("GET", "/lastnews", JSON.stringify(testCase.articles(1, 3)))
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Unauthenticated)
            router.go("/news")
            const view = openList(router)
            mouseClick(findChild(view, "newsTile2"))
            compare(router.currentLocation, "/news/2")
        }

        function test_errorAndRetry() {
            testCase.service.onSequence("GET", "/lastnews", [
                { body: JSON.stringify({ ok: false, code: 500, msg: "服务繁忙" }) }, page(1, 2, false)])
            const view = createTemporaryObject(listComponent, root)
            tryVerify(() => findChild(view, "newsError").visible, 3000 * testTimeFactor)
            compare(findChild(view, "errorMessage").text, "服务繁忙")
            mouseClick(findChild(view, "retryButton"))
            tryVerify(() => findChild(view, "newsList").visible, 3000 * testTimeFactor)
        }

        function test_themes_data() {
            return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
        }
        function test_themes(data) {
            testCase.service.onOk("GET", "/lastnews", JSON.stringify(testCase.articles(1, 3)))
            AppTheme.isDark = data.dark
            const view = openList()
            const palette = data.dark ? AppTheme.dark : AppTheme.light
            tryVerify(() => Qt.colorEqual(findChild(view, "newsTitle").color, palette.foreground), 1000 * testTimeFactor)
        }

        function pictureRequests() {
            return testCase.service.requests().filter(r => r.path.indexOf("/pic/") === 0)
        }

        // A long article opens with only the pictures near the screen made
        // and fetched, a few at a time, and nothing else it names: no
        // backgrounds, style addresses, stylesheets, frames, objects, picture
        // sets or local files.
        function test_articleFetchesOnlyShownPictures() {
            const origin = testCase.service.origin
            const parts = ["<body background=\"" + origin + "/probe/body.png\">",
                           "<link rel=\"stylesheet\" href=\"" + origin + "/probe/s.css\">",
                           "<style>@import url(" + origin + "/probe/i.css);</style>",
                           "<p style=\"background-image:url(" + origin + "/probe/css.png)\">开头</p>",
                           "<table background=\"" + origin + "/probe/t.png\"><tr><td>表</td></tr></table>",
                           "<iframe src=\"" + origin + "/probe/frame\"></iframe>",
                           "<object data=\"" + origin + "/probe/object\"></object>",
                           "<img srcset=\"" + origin + "/probe/set.png 2x\" src=\"file:///etc/hostname\" alt=\"本地\">"]
            for (let i = 0; i < 3000; ++i)
                parts.push("<p>第 " + i + " 段</p><img src=\"" + origin + "/pic/" + i + ".png\" width=\"40\" height=\"40\">")
            parts.push("<p>结尾</p></body>")
            testCase.service.onOk("GET", "/article/detail", JSON.stringify({ id: 15, title: "长文", content: parts.join("") }))
            const page = createTemporaryObject(detailComponent, root, { id: 15 })
            tryVerify(() => page.pageState.kind === LoadKind.Loaded, 3000 * testTimeFactor)
            tryVerify(() => pictureRequests().length > 0, 3000 * testTimeFactor)
            wait(300 * testTimeFactor) // nothing more: no more pictures than those near the screen
            const first = pictureRequests().length
            verify(first < 60, first)

            // A jump to the end of a text still being made follows its end as
            // it grows, showing pictures on the way: the bound is for a text
            // that is whole, however slow the build is to make it.
            tryVerify(() => !findChild(page, "detailContent").splitting, 30000 * testTimeFactor)
            const scroll = findChild(page, "detailScroll")
            tryVerify(() => {
                scroll.contentY = scroll.contentHeight - scroll.height
                return pictureRequests().some(r => r.path === "/pic/2999.png")
            }, 30000 * testTimeFactor)
            verify(pictureRequests().length < 300, pictureRequests().length)
            compare(testCase.service.requests().filter(r => r.path.indexOf("/probe/") === 0).length, 0)
            compare(findChild(page, "htmlCut").visible, false)
        }

        // The text blocks and pictures on screen, as the sections they show
        // and whether they cover the top and the middle of the view.
        function onScreen(page) {
            const scroll = findChild(page, "detailScroll")
            const list = findChild(page, "htmlBlocks")
            const sections = []
            // The top of the view, or where the text begins under the title.
            const topAt = Math.max(8, findChild(page, "detailContent").mapToItem(scroll, 0, 0).y + 8)
            let top = false
            let middle = false
            for (let i = 0; i < list.contentItem.children.length; ++i) {
                const block = list.contentItem.children[i]
                if (!block.visible || !block.item || block.height <= 0)
                    continue
                const y = block.mapToItem(scroll, 0, 0).y
                if (y + block.height <= 0 || y >= scroll.height)
                    continue
                top = top || (y <= topAt && y + block.height > topAt)
                middle = middle || (y <= scroll.height / 2 && y + block.height > scroll.height / 2)
                const section = /第 (\d+) 节/.exec(String(block.item.text || block.item.alt || ""))
                if (section)
                    sections.push(Number(section[1]))
            }
            return { sections: sections, covered: top && middle }
        }

        // Drags the scroll bar's thumb to `fraction` of its track.
        function dragThumb(bar, fraction) {
            const thumb = bar.contentItem
            const from = thumb.mapToItem(bar, thumb.width / 2, thumb.height / 2)
            const track = bar.height - bar.topPadding - bar.bottomPadding - thumb.height
            const toY = bar.topPadding + fraction * track + thumb.height / 2
            mousePress(bar, from.x, from.y)
            for (let step = 1; step <= 10; ++step)
                mouseMove(bar, from.x, from.y + (toY - from.y) * step / 10)
            mouseRelease(bar, from.x, toY)
        }

        // A long article reads wherever it is put, by the thumb, PageDown or
        // End: blocks fill the view at that place, and the view stays there.
        function test_longArticleReadsWhereverPut() {
            // What should come within a second, with room for a slow machine and build.
            const soon = 5000 * testTimeFactor
            const origin = testCase.service.origin
            const parts = []
            for (let i = 1; i <= 3000; ++i)
                parts.push("<h3>第 " + i + " 节</h3><p>练习第 " + i + " 天：把昨天的题再做一遍。</p><img src=\"" + origin
                           + "/pic/" + i + ".png\" alt=\"第 " + i + " 节配图\" width=\"240\" height=\"120\">")
            parts.push("<p>全文完。</p>")
            testCase.service.onOk("GET", "/article/detail", JSON.stringify({ id: 33, title: "长文", content: parts.join("") }))
            const page = createTemporaryObject(detailComponent, root, { id: 33 })
            tryVerify(() => page.pageState.kind === LoadKind.Loaded, 3000 * testTimeFactor)
            const content = findChild(page, "detailContent")
            tryVerify(() => !content.splitting, 2 * soon)
            const scroll = findChild(page, "detailScroll")
            const bar = findChild(page, "detailScrollBar")
            // Where the view is put, the sections there show: the place's share of
            // the text, give or take a screen's worth.
            const showsItsPlace = () => {
                const shown = onScreen(page)
                const expected = 3000 * scroll.contentY / scroll.contentHeight
                return shown.covered && shown.sections.some(n => Math.abs(n - expected) < 60)
            }
            const staysPut = () => {
                const at = scroll.contentY
                wait(400 * testTimeFactor) // nothing more: the view stays where it is
                return Math.abs(scroll.contentY - at) < 1 && showsItsPlace()
            }
            for (const fraction of [0.5, 0.25, 1, 0.75, 0]) {
                dragThumb(bar, fraction)
                const end = scroll.contentHeight - scroll.height
                verify(Math.abs(scroll.contentY - fraction * end) < end / 20, fraction + ": " + scroll.contentY + " of " + end)
                tryVerify(showsItsPlace, soon, "nothing at " + fraction + ": " + JSON.stringify(onScreen(page)))
                verify(staysPut(), "moved from " + fraction)
            }
            scroll.forceActiveFocus()
            for (const key of [Qt.Key_PageDown, Qt.Key_PageDown, Qt.Key_End]) {
                const before = scroll.contentY
                keyClick(key)
                verify(scroll.contentY > before)
                tryVerify(showsItsPlace, soon, "nothing after a key at " + scroll.contentY)
                verify(staysPut())
            }
            compare(scroll.contentY, scroll.contentHeight - scroll.height)
            tryVerify(() => onScreen(page).sections.indexOf(3000) >= 0, soon)
        }

        // An article above the bound shows its first part and says it was cut.
        function test_articleTooLongIsCut() {
            const paragraph = "<p>" + "长".repeat(999) + "</p>"
            testCase.service.onOk("GET", "/article/detail", JSON.stringify({ id: 15, title: "长文",
                content: paragraph.repeat(1100) + "<p>看不到的结尾</p>" }))
            const page = createTemporaryObject(detailComponent, root, { id: 15 })
            tryVerify(() => page.pageState.kind === LoadKind.Loaded, 3000 * testTimeFactor)
            const scroll = findChild(page, "detailScroll")
            tryVerify(() => {
                scroll.contentY = scroll.contentHeight - scroll.height
                const cut = findChild(page, "htmlCut")
                return cut && cut.visible && cut.height > 0
            }, 10000 * testTimeFactor)
            compare(findChild(page, "htmlCut").text, "内容过长，仅显示前一部分")
        }

        // Root-relative pictures resolve, "&amp;" reads as "&", blank content
        // shows "暂无内容", a missing article "未找到文章".
        function test_articleStates() {
            testCase.service.onSequence("GET", "/article/detail", [
                { body: JSON.stringify({ ok: true, data: { id: 15, title: "春季赛",
                    content: "<h2>标题</h2><p>Q&amp;A</p><img src=\"/uploads/a.png\" width=\"40\" height=\"20\">" } }) },
                { body: JSON.stringify({ ok: true, data: { id: 16, title: "空", content: "   " } }) },
                { body: JSON.stringify({ ok: true, data: null }) }])
            const full = createTemporaryObject(detailComponent, root, { id: 15 })
            tryVerify(() => full.pageState.kind === LoadKind.Loaded, 3000 * testTimeFactor)
            compare(testCase.service.requests("/article/detail")[0].query.id, "15")
            const picture = findChild(findChild(full, "htmlPicture"), "picture")
            verify(picture)
            tryVerify(() => String(picture.source).endsWith("/uploads/a.png"))
            verify(String(picture.source).startsWith("http"))
            verify(findChild(full, "htmlText").getText(0, 100).indexOf("Q&A") >= 0)
            verify(!findChild(full, "detailEmpty").visible)

            const blank = createTemporaryObject(detailComponent, root, { id: 16 })
            tryVerify(() => blank.pageState.kind === LoadKind.Loaded, 3000 * testTimeFactor)
            verify(findChild(blank, "detailEmpty").visible)

            const missing = createTemporaryObject(detailComponent, root, { id: 17 })
            tryVerify(() => findChild(missing, "detailNotFound").visible, 3000 * testTimeFactor)
        }
    }
}
