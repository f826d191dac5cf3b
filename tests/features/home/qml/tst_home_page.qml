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
    height: 900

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
        HomePage {
            height: 900
        }
    }
    Component {
        id: timerComponent
        Timer {
            property int changes: 0
            onRunningChanged: changes++
        }
    }
    Component {
        id: summaryComponent
        UserSummaryCard {}
    }
    Component {
        id: cardComponent
        QSetCard {
            width: 200
            height: 220
            qsetId: 1
            thumbnail: ""
            visibleScope: 1
            icon: "\uf04c"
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
        name: "HomePage"
        when: windowShown

        property FakeService service: null

        function init() {
            wait(0)
            testCase.service = createTemporaryObject(serviceComponent, root)
            root.messages = []
        }

        function sets(count) {
            const list = []
            for (let id = 1; id <= count; ++id)
                list.push({ id: id, title: "题集 " + id, questionCount: 5, joined: id === 2, isCurrent: id === 2,
                            progress: id === 2 ? { currentIndex: 1, total: 5, percent: 20 } : null })
            return JSON.stringify({ list: list, total: count, page: 1, hasNext: false })
        }

        function banners(count) {
            const list = []
            for (let i = 1; i <= count; ++i)
                list.push({ id: "b" + i, title: "横幅 " + i, article_id: i === 1 ? 9 : null,
                            action_url: i === 2 ? "/learning-path" : (i === 3 ? "weixin://x" : null) })
            return JSON.stringify({ code: 200, data: list })
        }

        function script(bannerCount, setCount) {
            testCase.service.onOk("GET", "/qsets", testCase.sets(setCount))
            testCase.service.on("GET", "/banner", testCase.banners(bannerCount))
            testCase.service.onOk("GET", "/lastnews", JSON.stringify([{ id: 31, title: "春季赛" }, { id: 32, title: "新题表" }]))
            testCase.service.onOk("GET", "/sysnotice/unread", '{"count":120}')
            testCase.service.onOk("GET", "/users/stats", '{"streakDays":6,"todaySolved":2}')
            testCase.service.onOk("GET", "/badge/owned", JSON.stringify([1, 2, 3, 4, 5, 6, 7].map(i => ({ id: i, name: "徽章" + i }))))
        }

        function signIn(level) {
            testCase.service.onOk("POST", "/auth/login", JSON.stringify({ user: { id: 7, nickname: "小明", vipLevel: level || "VIP" } }))
            AuthProviders.authProvider.login("learner", "morvane123")
            tryCompare(AuthProviders.authProvider, "kind", AuthNotifier.Authenticated, 3000 * testTimeFactor)
        }

        function open(width, timer, phase) {
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(phase === undefined ? AuthPhase.Authenticated : phase)
            router.go("/")
            const page = createTemporaryObject(pageComponent, root, { width: width, router: router, bannerTimer: timer || null })
            tryCompare(page, "kind", LoadKind.Loaded, 3000 * testTimeFactor)
            waitForRendering(page)
            return { page: page, router: router }
        }

        function visibleCards(page) {
            const flow = findChild(page, "qsetCards")
            let shown = 0
            for (let i = 0; i < flow.children.length; ++i)
                if (flow.children[i].visible && flow.children[i].qsetId !== undefined)
                    ++shown
            return shown
        }

        // Every phase of the carousel's timer: started with more than one
        // banner, a tick moves one page and wraps, an arrow restarts it, one
        // banner stops it.
        function test_carouselTimer() {
            testCase.script(3, 2)
            const timer = createTemporaryObject(timerComponent, root)
            const opened = testCase.open(1200, timer)
            const carousel = findChild(opened.page, "bannerCarousel")
            verify(timer.running)
            compare(timer.interval, 4000)
            compare(carousel.currentPage, 0)
            const before = timer.changes
            timer.triggered()
            compare(carousel.currentPage, 1)
            compare(timer.changes, before) // a tick does not restart it
            timer.triggered()
            timer.triggered()
            compare(carousel.currentPage, 0) // wrapped
            tryVerify(() => Math.abs(carousel.position) < 0.01, 1000 * testTimeFactor)
            verify(findChild(carousel, "previousBanner").visible)
            carousel.goToPreviousPage()
            compare(carousel.currentPage, 2)
            compare(timer.changes, before + 2) // stopped and started again
            carousel.goToNextPage()
            compare(carousel.currentPage, 0)
            tryVerify(() => Math.abs(carousel.position) < 0.01, 1000 * testTimeFactor)
            carousel.animateToPage(7) // a dot's index, kept within the banners

            compare(carousel.currentPage, 2)
            tryVerify(() => Math.round(carousel.position) === 2, 1000 * testTimeFactor)
            compare(findChild(carousel, "bannerDot2").color, AppTheme.primaryBlue)

            // Fewer banners than the page shown: back to the first, and a
            // lone banner stops the timer and takes the whole height.
            testCase.service.on("GET", "/banner", testCase.banners(1))
            let done = false
            opened.page.home.refresh().then(() => done = true)
            tryVerify(() => done, 3000 * testTimeFactor)
            compare(carousel.currentPage, 0)
            verify(!timer.running)
            verify(!findChild(carousel, "nextBanner"))
            verify(!findChild(carousel, "bannerDots").visible)
            compare(findChild(carousel, "bannerPages").height, 160)
        }

        function test_timerIdleWhileHidden() {
            testCase.script(2, 2)
            const timer = createTemporaryObject(timerComponent, root)
            const opened = testCase.open(1200, timer)
            verify(timer.running)
            opened.page.visible = false
            verify(!timer.running)
            opened.page.visible = true
            verify(timer.running)
        }

        // A tap on a banner goes through the page's tap rules.
        function test_bannerTaps() {
            testCase.script(3, 2)
            const opened = testCase.open(1200)
            const carousel = findChild(opened.page, "bannerCarousel")
            carousel.bannerTapped(0)
            compare(opened.router.currentLocation, "/news/9")
            opened.router.pop()
            carousel.bannerTapped(1)
            compare(opened.router.currentLocation, "/learning-path")
            opened.router.pop()
            carousel.bannerTapped(2)
            compare(opened.router.currentLocation, "/")
            compare(root.messages, ["暂不支持打开外部链接"])
        }

        // Signed in on a desktop: banners and summary share a 220 row 3 : 2;
        // the bell counts "99+"; the six sets home asks for, however many
        // the service sends.
        function test_desktopLayout() {
            testCase.signIn()
            testCase.script(2, 9)
            const opened = testCase.open(1200)
            const carousel = findChild(opened.page, "bannerCarousel")
            const summary = findChild(opened.page, "userSummaryCard")
            compare(carousel.height, 220)
            compare(summary.height, 220)
            compare(summary.y, carousel.y)
            fuzzyCompare(carousel.width / summary.width, 1.5, 0.01)
            compare(findChild(opened.page, "notificationCount").visible, true)
            compare(findChild(opened.page, "homeBell").countText, "99+")
            verify(!findChild(opened.page, "mobileAccount").visible)
            compare(testCase.visibleCards(opened.page), 6)
            tryCompare(findChild(opened.page, "recentBadgeStrip"), "count", 5, 3000 * testTimeFactor)
            mouseClick(findChild(opened.page, "seeAllQsets"))
            compare(opened.router.currentLocation, "/qsets")
        }

        // A phone, signed out: "登录" in the header, the banners alone on
        // top, two rows of two sets, no badges and no learner requests.
        function test_mobileSignedOut() {
            testCase.script(2, 9)
            // Still starting: the sign-in screen may be pushed.
            const opened = testCase.open(767, null, AuthPhase.Initial)
            verify(findChild(opened.page, "loginButton").visible)
            verify(!findChild(opened.page, "userSummaryCard"))
            compare(findChild(opened.page, "bannerCarousel").height, 160)
            compare(findChild(opened.page, "bannerPages").height, 144)
            compare(testCase.visibleCards(opened.page), 4)
            compare(findChild(opened.page, "recentBadges").height, 0)
            compare(testCase.service.count("/sysnotice/unread"), 0)
            compare(testCase.service.count("/badge/owned"), 0)
            mouseClick(findChild(opened.page, "loginButton"))
            compare(opened.router.currentLocation, "/login")
        }

        function test_mobileSignedInStacks() {
            testCase.signIn()
            testCase.script(2, 2)
            const opened = testCase.open(767)
            const carousel = findChild(opened.page, "bannerCarousel")
            const summary = findChild(opened.page, "userSummaryCard")
            compare(summary.y, carousel.y + carousel.height + 24)
            verify(findChild(opened.page, "homeAvatar").visible)
        }

        function test_errorViewRetries() {
            testCase.script(2, 2)
            testCase.service.onSequence("GET", "/qsets", [{ body: "{}", status: 500 }, { body: JSON.stringify({ ok: true, data: JSON.parse(testCase.sets(2)) }) }])
            const router = createTemporaryObject(routerComponent, root)
            const page = createTemporaryObject(pageComponent, root, { width: 1200, router: router })
            tryVerify(() => findChild(page, "homeError").visible, 3000 * testTimeFactor)
            verify(!findChild(page, "homeContent").visible)
            mouseClick(findChild(page, "retryButton"))
            tryCompare(page, "kind", LoadKind.Loaded, 3000 * testTimeFactor)
            verify(findChild(page, "homeContent").visible)
        }

        // A pull works in every state: from the error view it runs a full
        // load; on loaded content it refreshes. Its spinner sits over the
        // content, at the top of the body, where nothing covers it.
        function test_pullInEveryState() {
            testCase.script(2, 2)
            const loaded = { body: JSON.stringify({ ok: true, data: JSON.parse(testCase.sets(2)) }), delayMs: 400 }
            testCase.service.onSequence("GET", "/qsets", [{ body: "{}", status: 500 }, loaded])
            const router = createTemporaryObject(routerComponent, root)
            const page = createTemporaryObject(pageComponent, root, { width: 1200, router: router })
            tryVerify(() => findChild(page, "homeError").visible, 3000 * testTimeFactor)
            waitForRendering(page)
            const pull = findChild(page, "homePull")
            const spinner = findChild(page, "refreshSpinner")
            verify(spinner.parent !== pull.contentItem)
            mouseDrag(pull, pull.width / 2, 100, 0, 300, Qt.LeftButton, Qt.NoModifier, 20)
            tryVerify(() => testCase.service.count("/qsets") === 2, 1000 * testTimeFactor)
            tryCompare(page, "kind", LoadKind.Loaded, 3000 * testTimeFactor)
            tryVerify(() => !spinner.visible, 3000 * testTimeFactor)

            waitForRendering(page)
            mouseDrag(pull, pull.width / 2, 100, 0, 300, Qt.LeftButton, Qt.NoModifier, 20)
            tryVerify(() => testCase.service.count("/qsets") === 3, 3000 * testTimeFactor)
            // The refresh keeps the content and shows its progress meanwhile.
            compare(page.kind, LoadKind.Loaded)
            verify(spinner.visible)
            const top = spinner.mapToItem(page, 0, 0)
            const body = pull.mapToItem(page, 0, 0)
            verify(top.y >= body.y && top.y + spinner.height <= body.y + 80)
            tryVerify(() => !spinner.visible, 3000 * testTimeFactor)
        }

        function test_resumeOpensTheQuestion() {
            testCase.signIn()
            testCase.script(2, 2)
            testCase.service.onOk("POST", "/qsets/resume", '{"qsetId":2,"questionId":201}')
            const opened = testCase.open(1200)
            mouseClick(findChild(opened.page, "resumeButton"))
            tryCompare(opened.router, "currentLocation", "/questions/201?qsetId=2", 3000 * testTimeFactor)
            compare(testCase.service.requests("/qsets/resume")[0].query.id, "2")
        }

        // The level chip for every level but SVIP; one row from 420 wide.
        function test_summaryCard_data() {
            return [
                { tag: "free, 420", level: "FREE", width: 420, chip: true, wide: true },
                { tag: "free, 419", level: "FREE", width: 419, chip: true, wide: false },
                { tag: "svip", level: "SVIP", width: 500, chip: false, wide: true },
            ]
        }
        function test_summaryCard(data) {
            const summary = { vipLevel: data.level, streakDays: 6, todaySolved: 2, unreadTotal: 0 }
            const card = createTemporaryObject(summaryComponent, root, { width: data.width, summary: summary })
            waitForRendering(card)
            compare(findChild(card, "levelChip").visible, data.chip)
            if (data.chip)
                compare(findChild(card, "levelText").text, data.level)
            compare(card.wide, data.wide)
            const button = findChild(card, "resumeButton")
            const stats = findChild(card, "statsRow")
            compare(button.y === stats.y || Math.abs((button.y + button.height / 2) - (stats.y + stats.height / 2)) < 1, data.wide)
            compare(findChild(findChild(card, "streakStat"), "statValue").text, "6天")
            compare(findChild(findChild(card, "todayStat"), "statValue").text, "2题")
        }

        // A set's picture keeps to its card's rounded corners: the page
        // shows at each corner, the picture in the middle.
        function test_setPictureIsRounded() {
            testCase.signIn()
            testCase.script(1, 1)
            testCase.service.on("GET", "/red.svg",
                                '<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#ff0000"/></svg>')
            testCase.service.onOk("GET", "/qsets", JSON.stringify({ list: [{ id: 1, title: "题集", thumbnail: testCase.service.origin + "/api/v1/red.svg" }],
                                                                   total: 1, page: 1, hasNext: false }))
            const page = testCase.open(1200).page
            const card = Array.from(findChild(page, "qsetCards").children).find(child => child.qsetId === 1)
            tryVerify(() => { const picture = findChild(page, "qsetPicture"); return picture && picture.status === Image.Ready }, 3000 * testTimeFactor)
            waitForRendering(page)
            const image = grabImage(page)
            const at = (x, y) => { const p = card.mapToItem(page, x, y); return image.pixel(Math.round(p.x), Math.round(p.y)) }
            for (const corner of [[1, 1], [card.width - 2, 1]])
                verify(!Qt.colorEqual(at(corner[0], corner[1]), "#ff0000"), "no picture at " + corner)
            verify(Qt.colorEqual(at(card.width / 2, 20), "#ff0000"), "picture in the middle")
        }

        // A card made with its size asks for its picture at once, at that
        // size; later sizes wait until the card has kept one.
        function test_setCardPictureAtOnce() {
            const card = createTemporaryObject(cardComponent, root, { title: "集", index: 0, thumbnail: "http://127.0.0.1:9/cover.png" })
            const picture = findChild(card, "qsetPicture")
            compare(picture.source.toString(), "image://cover/" + encodeURIComponent("http://127.0.0.1:9/cover.png") + "/" + card.radius)
            compare(picture.sourceSize, Qt.size(200, 220))
            card.width = 180
            // Not yet: below the picture's 250 ms settling, which does not scale, so neither does this.
            wait(50)
            compare(picture.sourceSize, Qt.size(200, 220))
            tryCompare(picture, "sourceSize", Qt.size(180, 220), 1000 * testTimeFactor)
        }

        // A card's colour follows its place: the 8th takes the second.
        function test_setCardTints_data() {
            return [{ tag: "7", index: 7, tint: 1 }, { tag: "0", index: 0, tint: 0 }, { tag: "5", index: 5, tint: 5 }]
        }
        function test_setCardTints(data) {
            const card = createTemporaryObject(cardComponent, root, { title: "集", index: data.index })
            verify(findChild(card, "qsetFallback").visible)
            verify(Qt.colorEqual(card.tint, AppTheme.homeSetTints[data.tint]))
            verify(!findChild(card, "vipPill").visible)
        }
    }
}
