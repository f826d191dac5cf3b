import QtQuick
import QtTest
import Morvane
import Morvane.Test

Item {
    id: root
    width: 1200
    height: 800

    FakeService {
        id: service
    }

    AppRouter {
        id: router
    }

    Component {
        id: pageComponent
        QSetDetailPage {}
    }

    ScaledTestCase {
        id: testCase
        name: "QSetDetailPage"
        when: windowShown

        function init() {
            service.reset()
            router.authPhase = AuthPhase.Authenticated
            router.go("/")
        }

        function scriptSet(joined, visibleScope) {
            service.onOk("GET", "/qsets/detail", JSON.stringify({
                qset: { id: 1, title: "Python 基础语法", description: "从变量开始。", difficulty: 1,
                        questionCount: 3, visibleScope: visibleScope, joined: joined,
                        progress: joined ? { currentIndex: 1, total: 3, percent: 33.3 } : null },
                questions: [
                    { id: 103, title: "c", order: 3, locked: true },
                    { id: 101, title: "a", order: 1, completed: true },
                    { id: 102, title: "b", order: 2, isCurrent: true }
                ]
            }))
            service.on("GET", "/qsets/items", "{}", 404)
            service.onOk("POST", "/qsets/resume", JSON.stringify({ qsetId: 1, questionId: 102 }))
        }

        function openPage(joined, visibleScope) {
            testCase.scriptSet(joined, visibleScope)
            const page = createTemporaryObject(pageComponent, root, { id: 1, router: router, width: 1200, height: 800 })
            verify(page !== null)
            tryVerify(() => page.kind === LoadKind.Loaded && service.count("/qsets/detail") === 1, 3000 * testTimeFactor)
            tryVerify(() => !page.pageState.marking)
            // Layout settles before the dots are hit.
            waitForRendering(page)
            return page
        }

        function clickDot(page, index) {
            const dots = findChild(page, "dotsView")
            const centre = dots.dotCenter(index)
            mouseClick(dots, centre.x, centre.y)
        }

        function test_inviteDialogKeepsBlanksAndCancelSendsNothing() {
            const page = openPage(false, 2)
            compare(findChild(page, "scopeStat").visible, true)
            const button = findChild(page, "actionButton")
            compare(button.text, "加入题表")
            mouseClick(button)
            const dialog = findChild(page, "inviteCodeDialog")
            tryVerify(() => dialog.opened)
            const field = findChild(dialog, "inviteCodeField")
            tryVerify(() => field.activeFocus)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Space)
            mouseClick(findChild(dialog, "inviteCodeConfirmButton"))
            wait(50 * testTimeFactor) // nothing more: the blank code keeps the dialog open
            verify(dialog.opened)
            mouseClick(findChild(dialog, "inviteCodeCancelButton"))
            tryVerify(() => !dialog.visible)
            wait(100 * testTimeFactor) // nothing more: no join is sent
            compare(service.count("/qsets/join"), 0)

            // A new opening starts empty; the trimmed code is sent.
            mouseClick(button)
            tryVerify(() => dialog.opened)
            compare(field.text, "")
            service.onOk("POST", "/qsets/join", JSON.stringify({ joined: true }))
            field.text = "  mv006 "
            mouseClick(findChild(dialog, "inviteCodeConfirmButton"))
            tryVerify(() => !dialog.visible)
            tryVerify(() => service.count("/qsets/join") === 1, 3000 * testTimeFactor)
            compare(service.requests("/qsets/join")[0].query.inviteCode, "mv006")
        }

        // The dots breathe only while the page shows; the painted dots
        // follow the breath.
        function test_breathingPausesWhileThePageIsHidden() {
            const page = openPage(true, 1)
            const dots = findChild(page, "dotsView")
            const first = dots.breath
            tryVerify(() => dots.breath !== first)
            page.visible = false
            verify(!page.pageState.breathing)
            const held = dots.breath
            wait(150 * testTimeFactor) // nothing more: the hidden page's dots rest
            compare(dots.breath, held)
            page.visible = true
            tryVerify(() => dots.breath !== held)
            waitForRendering(page)
        }

        function test_dotsOfASetNotJoinedDoNothing() {
            const page = openPage(false, 1)
            const labels = findChild(page, "dotsView").questions.map(q => q.id)
            compare(labels, [101, 102, 103])
            compare(findChild(page, "questionTotal").text, "共 3 题")
            clickDot(page, 0)
            wait(50 * testTimeFactor) // nothing more: the dot opens nothing
            compare(router.currentLocation, "/")
        }

        function test_tapOpensTheQuestionOfAJoinedSet() {
            const page = openPage(true, 1)
            compare(findChild(page, "actionButton").text, "继续学习")
            compare(findChild(page, "progressPercent").text, "已完成 33%")
            clickDot(page, 2) // locked
            wait(50 * testTimeFactor) // nothing more: the locked dot opens nothing
            compare(router.currentLocation, "/")
            clickDot(page, 1)
            compare(router.currentLocation, "/questions/102?qsetId=1")
        }
    }
}
