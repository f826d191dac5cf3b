pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Morvane.Test
import Morvane

Item {
    id: root
    width: 800
    height: 600

    Component {
        id: routerComponent
        AppRouter {}
    }

    Component {
        id: viewComponent
        RouterView {
            anchors.fill: parent
        }
    }

    ScaledTestCase {
        id: testCase
        name: "RouterView"
        when: windowShown

        function makeView(phase, overrides) {
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(phase)
            const view = createTemporaryObject(viewComponent, root,
                                               { router: router, pageOverrides: overrides || {},
                                                 standInPage: Qt.resolvedUrl("RouteStandInPage.qml") })
            verify(view)
            return view
        }

        function shownName(view) {
            const page = view.stackView.currentItem
            return page && page.routeName !== undefined ? page.routeName : ""
        }

        function test_unknownLocationShowsErrorPageAndGoesHome() {
            const view = makeView(AuthPhase.Authenticated)
            view.router.push("/nowhere/<b>x</b>?a=1")
            const page = view.stackView.currentItem
            compare(findChild(page, "errorTitle").text, "页面不存在")
            compare(findChild(page, "errorLocation").text, "/nowhere/<b>x</b>?a=1")
            compare(findChild(page, "errorLocation").textFormat, Text.PlainText)
            const home = findChild(page, "goHomeButton")
            compare(home.text, "返回首页")
            mouseClick(home)
            compare(view.router.stack, ["/"])
            compare(view.stackView.depth, 1)
            compare(shownName(view), "home")
        }

        function test_pushPopReplaceAreReflected() {
            const view = makeView(AuthPhase.Authenticated)
            const home = view.stackView.currentItem
            compare(shownName(view), "home")

            view.router.push("/qsets")
            compare(view.stackView.depth, 2)
            compare(shownName(view), "qsets")

            view.router.replace("/store")
            compare(view.stackView.depth, 2)
            compare(shownName(view), "store")

            view.router.pop()
            compare(view.stackView.depth, 1)
            // The page below is the one that was there, not a new one.
            compare(view.stackView.currentItem, home)

            view.router.push("/qsets")
            view.router.push("/qsets/3")
            view.router.go("/")
            compare(view.stackView.depth, 1)
            compare(view.stackView.currentItem, home)

            view.router.go("/me/edit")
            compare(view.stackView.depth, 2)
            compare(shownName(view), "edit-profile")
            compare(view.stackView.get(0).routeName, "profile")
        }

        function test_signOutFromPushedSettingsLeavesLoneLogin() {
            const view = makeView(AuthPhase.Authenticated)
            view.router.go("/me")
            view.router.push("/settings")
            compare(view.stackView.depth, 2)
            view.router.setAuthPhase(AuthPhase.Loading)
            view.router.setAuthPhase(AuthPhase.Unauthenticated)
            compare(view.stackView.depth, 1)
            compare(shownName(view), "login")
        }

        function test_pageGetsItsParameters() {
            const view = makeView(AuthPhase.Authenticated,
                                  { "question-detail": Qt.resolvedUrl("TestQuestionPage.qml") })
            view.router.push("/questions/5?qsetId=9")
            compare(view.stackView.currentItem.id, 5)
            compare(view.stackView.currentItem.qsetId, 9)
            view.router.push("/questions/6?qsetId=x")
            compare(view.stackView.currentItem.id, 6)
            compare(view.stackView.currentItem.qsetId, null)
        }

        function test_pageThatFailsToBuildShowsError_data() {
            return [
                { tag: "missing file", page: "NoSuchPage.qml", warnings: [] },
                // The page demands a property its route does not give.
                { tag: "required property unset", page: "TestQuestionPage.qml",
                  warnings: [".*Required property id was not initialized"] },
            ]
        }

        function test_pageThatFailsToBuildShowsError(data) {
            const view = makeView(AuthPhase.Authenticated, { "qsets": Qt.resolvedUrl(data.page) })
            for (const warning of data.warnings)
                ignoreWarning(new RegExp(warning))
            ignoreWarning(new RegExp("RouterView: the page of qsets failed.*"))
            view.router.push("/qsets")
            compare(view.stackView.depth, 2)
            compare(findChild(view.stackView.currentItem, "errorTitle").text, "页面加载失败")
            view.router.pop()
            compare(view.stackView.depth, 1)
            compare(shownName(view), "home")
        }

        function test_pushForResultCallsBackWithPoppedValue() {
            const view = makeView(AuthPhase.Authenticated)
            let result = "unset"
            view.router.pushForResult("/qsets/3", value => { result = value })
            compare(result, "unset")
            view.router.pop({ refreshed: true })
            compare(result.refreshed, true)

            // Turned away by the redirect: called at once, without a value.
            view.router.setAuthPhase(AuthPhase.Unauthenticated)
            result = "unset"
            view.router.pushForResult("/qsets/3", value => { result = value })
            compare(result, undefined)
        }

        function test_routeNamesFromQml() {
            compare(RouteNames.questionDetail(5, 9), "/questions/5?qsetId=9")
            compare(RouteNames.questionDetail(5), "/questions/5")
            compare(RouteNames.aiChat("c-1"), "/ai/c-1")
        }
    }
}
