pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Morvane.Test
import Morvane

Item {
    id: root
    width: 1400
    height: 800

    Component {
        id: scaffoldComponent
        AppScaffold {
            height: 700
            title: "题表"
            body: Rectangle { color: "transparent" }
        }
    }

    readonly property var learner: ({ nickname: "alice", avatarUrl: "", vipLevel: "svip" })

    SignalSpy { id: selectedSpy; signalName: "destinationSelected" }
    SignalSpy { id: settingsSpy; signalName: "settingsRequested" }
    SignalSpy { id: profileSpy; signalName: "profileRequested" }

    ScaledTestCase {
        name: "AppShell"
        when: windowShown

        function cleanup() {
            if (SidebarNotifier.collapsed)
                SidebarNotifier.toggle()
            selectedSpy.clear()
            settingsSpy.clear()
            profileSpy.clear()
        }

        function makeScaffold(width, extra) {
            const properties = Object.assign({ width: width, user: root.learner }, extra || {})
            const scaffold = createTemporaryObject(scaffoldComponent, root, properties)
            verify(scaffold)
            return scaffold
        }

        function settledRail(scaffold, expectedWidth) {
            const rail = scaffold.navigationRail
            verify(rail)
            tryCompare(rail, "width", expectedWidth, 2000 * timeFactor)
            // The end value is reached when the controller stops.
            wait(50 * timeFactor) // nothing more: the rail stays at its end value
            compare(rail.width, expectedWidth)
            return rail
        }

        function visibleChild(item, name) {
            const child = findChild(item, name)
            return child !== null && child.visible
        }

        function test_layoutAtBreakpoints_data() {
            return [
                { tag: "767 mobile", width: 767, mobile: true },
                { tag: "768 tablet", width: 768, mobile: false, rail: 72, labels: false, chevron: false },
                { tag: "1199 tablet", width: 1199, mobile: false, rail: 72, labels: false, chevron: false },
                { tag: "1200 desktop", width: 1200, mobile: false, rail: 240, labels: true, chevron: true },
            ]
        }

        function test_layoutAtBreakpoints(data) {
            const scaffold = makeScaffold(data.width)
            compare(scaffold.mobile, data.mobile)
            compare(visibleChild(scaffold, "bottomBar"), data.mobile)
            compare(visibleChild(scaffold, "topBar"), data.mobile)
            compare(visibleChild(scaffold, "pageHeader"), !data.mobile)
            const body = findChild(scaffold, "scaffoldBody")
            if (data.mobile) {
                compare(scaffold.navigationRail, null)
                compare(body.x, 0)
                compare(body.width, data.width)
                return
            }
            const rail = settledRail(scaffold, data.rail)
            compare(rail.height, scaffold.height)
            // The page column starts after the rail and its 1-px divider.
            compare(body.x, data.rail + 1)
            compare(body.y, 64)
            compare(visibleChild(rail, "railProfile"), data.labels)
            compare(visibleChild(rail, "railAvatar"), !data.labels)
            compare(findChild(rail, "railEntry0").labelOpacity > 0, data.labels)
            compare(visibleChild(rail, "railCollapseButton"), data.chevron)
        }

        function test_railOpensFromClosedWithTheAvatarAloneFirst() {
            const scaffold = makeScaffold(1300)
            const rail = scaffold.navigationRail
            verify(rail.width < 100)
            verify(visibleChild(rail, "railAvatar"))
            verify(!visibleChild(rail, "railProfile"))
            settledRail(scaffold, 240)
            verify(visibleChild(rail, "railProfile"))
            compare(findChild(rail, "railEntry0").labelOpacity, 1)
        }

        // The header and the page keep the width they end with while the rail
        // moves, so they are not laid out again at each step; they slide
        // along beside the rail.
        function test_pageSlidesBesideTheMovingRailAtItsFinalWidth() {
            const scaffold = makeScaffold(1300)
            const rail = scaffold.navigationRail
            const columns = [findChild(scaffold, "pageHeader"), findChild(scaffold, "scaffoldBody")]
            verify(rail.width < 100)
            for (const column of columns) {
                compare(column.width, 1300 - 240 - 1)
                compare(column.x, rail.width + 1)
            }
            settledRail(scaffold, 240)
            for (const column of columns) {
                compare(column.x, 241)
                compare(column.width, 1300 - 241)
            }

            mouseClick(findChild(rail, "railCollapseButton"))
            verify(rail.width > 200)
            for (const column of columns) {
                compare(column.width, 1300 - 72 - 1)
                compare(column.x, rail.width + 1)
            }
            settledRail(scaffold, 72)
            for (const column of columns)
                compare(column.x, 73)
            mouseClick(findChild(rail, "railCollapseButton"))
            settledRail(scaffold, 240)
        }

        function test_resizingAcross1200FollowsTheWindow() {
            const scaffold = makeScaffold(1200)
            const rail = settledRail(scaffold, 240)
            scaffold.width = 1199
            compare(rail.width, 72)
            verify(!visibleChild(rail, "railProfile"))
            verify(!visibleChild(rail, "railCollapseButton"))
            scaffold.width = 1200
            settledRail(scaffold, 240)
            verify(visibleChild(rail, "railProfile"))
            scaffold.width = 700
            compare(scaffold.navigationRail, null)
            verify(visibleChild(scaffold, "bottomBar"))
        }

        function test_collapsedStateIsSharedAcrossScreens() {
            const first = makeScaffold(1400)
            settledRail(first, 240)
            mouseClick(findChild(first.navigationRail, "railCollapseButton"))
            verify(SidebarNotifier.collapsed)
            settledRail(first, 72)
            verify(visibleChild(first.navigationRail, "railAvatar"))
            first.destroy()

            const second = makeScaffold(1400, { selectedIndex: 1 })
            const rail = second.navigationRail
            wait(300 * timeFactor) // nothing more: the remembered rail does not animate
            compare(rail.width, 72)
            verify(visibleChild(rail, "railAvatar"))
            verify(!visibleChild(rail, "railProfile"))
            compare(findChild(rail, "railChevron").rotation, 180)

            mouseClick(findChild(rail, "railCollapseButton"))
            settledRail(second, 240)
            tryCompare(findChild(rail, "railChevron"), "rotation", 0, 1000 * timeFactor)
        }

        function test_scoreShowsDashesUntilStatisticsArrive_data() {
            return [
                { tag: "undefined", score: undefined, text: "积分：--" },
                { tag: "null", score: null, text: "积分：--" },
                { tag: "not a number", score: NaN, text: "积分：--" },
                { tag: "zero", score: 0, text: "积分：0" },
                { tag: "loaded", score: 1234, text: "积分：1234" },
            ]
        }

        function test_scoreShowsDashesUntilStatisticsArrive(data) {
            const scaffold = makeScaffold(1400, { score: data.score })
            const rail = settledRail(scaffold, 240)
            compare(findChild(rail, "railScore").text, data.text)
        }

        function test_userChangesShowAtOnce() {
            const scaffold = makeScaffold(1400, { score: 5 })
            const rail = settledRail(scaffold, 240)
            compare(findChild(rail, "railNickname").text, "\u2068alice\u2069")
            scaffold.user = { nickname: "bob", avatarUrl: "", vipLevel: "vip" }
            compare(findChild(rail, "railNickname").text, "\u2068bob\u2069")
            scaffold.score = null
            compare(findChild(rail, "railScore").text, "积分：--")
        }

        function test_signedOutRailShowsNoAvatar() {
            const scaffold = makeScaffold(1400, { user: null })
            const rail = settledRail(scaffold, 240)
            verify(!visibleChild(rail, "railProfile"))
            verify(!visibleChild(rail, "railAvatar"))
            verify(visibleChild(rail, "railEntry4"))
            verify(visibleChild(rail, "railSettings"))
            const chevron = findChild(rail, "railCollapseButton")
            verify(chevron)
            const right = chevron.mapToItem(rail, chevron.width, 0).x
            verify(right > rail.width - 20)
        }

        function test_destinationsReplaceAndSettingsPushes() {
            const scaffold = makeScaffold(1400, { selectedIndex: 2 })
            selectedSpy.target = scaffold
            settingsSpy.target = scaffold
            profileSpy.target = scaffold
            const rail = settledRail(scaffold, 240)

            mouseClick(findChild(rail, "railEntry1"))
            compare(selectedSpy.count, 1)
            compare(selectedSpy.signalArguments[0][0], 1)
            compare(selectedSpy.signalArguments[0][1], "/qsets")
            // The selected destination goes again, which resets its stack.
            mouseClick(findChild(rail, "railEntry2"))
            compare(selectedSpy.count, 2)
            compare(selectedSpy.signalArguments[1][1], "/learning-path")

            mouseClick(findChild(rail, "railSettings"))
            compare(settingsSpy.count, 1)
            compare(selectedSpy.count, 2)
            verify(!findChild(rail, "railSettings").selected)

            mouseClick(findChild(rail, "railProfile"))
            compare(profileSpy.count, 1)

            scaffold.selectDestination(5)
            scaffold.selectDestination(-1)
            compare(selectedSpy.count, 2)
        }

        function test_bottomBarGoesToEveryDestination() {
            const scaffold = makeScaffold(600)
            selectedSpy.target = scaffold
            const expected = ["/", "/qsets", "/learning-path", "/membership", "/me"]
            for (let i = 0; i < expected.length; ++i)
                mouseClick(findChild(scaffold, "bottomEntry" + i))
            compare(selectedSpy.count, 5)
            for (let i = 0; i < expected.length; ++i) {
                compare(selectedSpy.signalArguments[i][0], i)
                compare(selectedSpy.signalArguments[i][1], expected[i])
            }
        }

        // The five entries share the bar equally whichever one is selected.
        function test_bottomBarEntriesShareTheWidth_data() {
            return [{ tag: "selected 0", index: 0 }, { tag: "selected 1", index: 1 }, { tag: "selected 4", index: 4 }]
        }
        function test_bottomBarEntriesShareTheWidth(data) {
            const scaffold = makeScaffold(767, { selectedIndex: data.index })
            waitForRendering(scaffold)
            for (let i = 0; i < 5; ++i)
                fuzzyCompare(findChild(scaffold, "bottomEntry" + i).width, 767 / 5, 1)
        }

        function test_actionsAndTitleMoveBetweenLayouts() {
            const scaffold = createTemporaryObject(scaffoldWithAction, root, { width: 600 })
            const action = findChild(scaffold, "testAction")
            compare(findChild(scaffold, "scaffoldTitle").text, "题表")
            verify(action.visible)
            let pos = action.mapToItem(scaffold, 0, 0)
            verify(pos.y < 56)
            verify(pos.x > 500)
            scaffold.width = 1300
            // The header slides in beside the opening rail.
            settledRail(scaffold, 240)
            pos = action.mapToItem(scaffold, 0, 0)
            verify(pos.y < 64)
            verify(pos.x > 1200)
            const title = findChild(scaffold, "scaffoldTitle")
            const titlePos = title.mapToItem(scaffold, 0, 0)
            compare(titlePos.x, scaffold.navigationRail.width + 1 + 24)
            verify(titlePos.y + title.height <= 64)
        }
    }

    Component {
        id: scaffoldWithAction
        AppScaffold {
            height: 700
            title: "题表"
            actions: [
                Rectangle { objectName: "testAction"; width: 40; height: 40; color: "red" }
            ]
        }
    }
}
