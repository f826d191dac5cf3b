pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Morvane.Test
import Morvane

Item {
    id: root
    width: 800
    height: 600

    Component {
        id: badgeComponent
        NotificationBadge { x: 20; y: 20 }
    }

    Component {
        id: contentComponent
        ContentArea {
            width: 1000
            height: 200
            Rectangle { color: "green" }
        }
    }

    SignalSpy { id: pressedSpy; signalName: "pressed" }

    ScaledTestCase {
        name: "SharedControls"
        when: windowShown

        function test_notificationCount_data() {
            return [
                { tag: "0", count: 0, shown: false },
                { tag: "7", count: 7, shown: true, text: "7" },
                { tag: "99", count: 99, shown: true, text: "99" },
                { tag: "100", count: 100, shown: true, text: "99+" },
                { tag: "250", count: 250, shown: true, text: "99+" },
                { tag: "negative", count: -3, shown: false },
            ]
        }

        function test_notificationCount(data) {
            const badge = createTemporaryObject(badgeComponent, root, { count: data.count })
            const count = findChild(badge, "notificationCount")
            compare(count.visible, data.shown)
            if (data.shown)
                compare(badge.countText, data.text)
        }

        function test_notificationBadgeTapCallsTheHandler() {
            const badge = createTemporaryObject(badgeComponent, root, { count: 3 })
            pressedSpy.target = badge
            mouseClick(findChild(badge, "notificationButton"))
            compare(pressedSpy.count, 1)
        }

        function test_contentAreaCentresAndLimitsItsChild_data() {
            return [
                { tag: "limited", maxWidth: 600, x: 200 + 16, width: 600 - 32 },
                { tag: "wider than the area", maxWidth: 2000, x: 16, width: 1000 - 32 },
            ]
        }

        function test_contentAreaCentresAndLimitsItsChild(data) {
            const area = createTemporaryObject(contentComponent, root, { maxWidth: data.maxWidth })
            const child = area.child
            compare(child.mapToItem(area, 0, 0).x, data.x)
            compare(child.mapToItem(area, 0, 0).y, 16)
            compare(child.width, data.width)
            compare(child.height, 200 - 32)
        }

        function test_textFieldOutlineFollowsFocus() {
            const field = createTemporaryObject(fieldComponent, root)
            compare(field.background.border.width, 1)
            compare(Qt.colorEqual(field.background.border.color, "#EEEEEE"), true)
            field.forceActiveFocus()
            compare(field.background.border.width, 2)
            compare(Qt.colorEqual(field.background.border.color, AppTheme.primary), true)
            field.enabled = false
            compare(field.background.border.width, 0)
        }
    }

    Component {
        id: fieldComponent
        AppTextField { x: 20; y: 100; width: 300 }
    }
}
