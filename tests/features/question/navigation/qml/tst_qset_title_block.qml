import QtQuick
import QtTest
import Morvane
import Morvane.Test

Item {
    id: root
    width: 800
    height: 200

    FakeService {
        id: service
    }

    Component {
        id: routerComponent
        AppRouter {}
    }

    Component {
        id: navigatorComponent
        QsetNavigator {}
    }

    Component {
        id: blockComponent
        QsetTitleBlock {}
    }

    ScaledTestCase {
        id: testCase
        name: "QsetTitleBlock"
        when: windowShown

        function init() {
            service.reset()
            service.onOk("GET", "/qsets/detail", JSON.stringify({ qset: { id: 9, title: "入门题表", questionCount: 10 },
                                                                   questions: [] }))
            const items = []
            for (let k = 1; k <= 10; ++k)
                items.push({ itemId: k, questionId: 10 + k, displayOrder: k, finished: k <= 3 })
            service.onOk("GET", "/qsets/items", JSON.stringify({ title: "入门题表", joined: true, items: items }))
            service.onOk("GET", "/questions/prequestion", JSON.stringify({ preQuestionId: 14, questionSetId: 9,
                                                                           currentOrder: 5 }))
            service.onOk("GET", "/questions/nextquestion", JSON.stringify({ nextQuestionId: 16, questionSetId: 9,
                                                                            currentOrder: 5 }))
        }

        function open(qsetId, mobile) {
            // The pointer stays where the last test left it; park it outside
            // the block so hover starts from nothing.
            mouseMove(root, root.width - 1, root.height - 1)
            const router = createTemporaryObject(routerComponent, root)
            router.setAuthPhase(AuthPhase.Authenticated)
            router.go("/questions/15?qsetId=9")
            const navigator = createTemporaryObject(navigatorComponent, root,
                                                    { questionId: 15, qsetId: qsetId, router: router })
            const block = createTemporaryObject(blockComponent, root, {
                navigator: navigator, questionTitle: "两数之和", fallbackTitle: "两数之和", mobile: mobile,
                width: 600, height: 56
            })
            verify(block !== null)
            return { router: router, navigator: navigator, block: block }
        }

        function test_setTitleBarAndTooltip_data() {
            return [
                { tag: "desktop", mobile: false, barWidth: 220 },
                { tag: "phone", mobile: true, barWidth: 150 }
            ]
        }

        function test_setTitleBarAndTooltip(data) {
            const page = testCase.open(9, data.mobile)
            tryVerify(() => page.navigator.hasHeader, 3000 * testTimeFactor)
            const title = findChild(page.block, "qsetTitleText")
            compare(title.text, "\u2068入门题表\u2069 · \u2068两数之和\u2069")
            verify(title.visible)
            verify(!findChild(page.block, "qsetPlainTitle").visible)
            const bar = findChild(page.block, "qsetProgressBar")
            compare(bar.width, data.barWidth)
            compare(bar.height, 4)
            compare(findChild(page.block, "qsetProgressFill").width, data.barWidth / 2)
            compare(page.navigator.progressTooltip, "已完成3/10，当前题目是第5题")
            verify(findChild(page.block, "qsetResumeChevron").visible)
            verify(!page.block.tooltipShown)
            mouseMove(findChild(page.block, "qsetTitleBlock"), 20, 8)
            tryVerify(() => page.block.tooltipShown)

            page.block.questionTitle = ""
            compare(title.text, "\u2068入门题表\u2069")
        }

        function test_outsideASetThePlainTitle() {
            const page = testCase.open(null, false)
            wait(100 * testTimeFactor) // nothing more: no header comes
            verify(!page.navigator.hasHeader)
            const plain = findChild(page.block, "qsetPlainTitle")
            verify(plain.visible)
            compare(plain.text, "两数之和")
            verify(!findChild(page.block, "qsetTitleBlock").visible)
            mouseClick(page.block, 20, 28)
            wait(100 * testTimeFactor) // nothing more: no resume is sent
            compare(service.count("/qsets/resume"), 0)
        }

        function test_tapResumesOnceWithASpinner() {
            service.onOk("POST", "/qsets/resume", JSON.stringify({ questionId: 12, qsetId: 9 }), 300)
            const page = testCase.open(9, false)
            tryVerify(() => page.navigator.hasHeader, 3000 * testTimeFactor)
            const column = findChild(page.block, "qsetTitleBlock")

            mouseClick(column, 20, 8)
            tryVerify(() => page.navigator.isResumingQset)
            verify(findChild(page.block, "qsetResumeSpinner").visible)
            verify(!findChild(page.block, "qsetResumeChevron").visible)
            // Taps while it runs are ignored.
            mouseClick(column, 20, 8, Qt.LeftButton, Qt.NoModifier, 50)

            tryCompare(page.router, "currentLocation", "/questions/12?qsetId=9")
            wait(400 * testTimeFactor) // nothing more: the ignored taps resume nothing
            compare(page.router.stack.length, 1)
            compare(service.count("/qsets/resume"), 1)
            verify(!page.navigator.isResumingQset)
        }
    }
}
