pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane.Test
import Morvane

Item {
    id: root
    width: 600
    height: 400

    SnackBarHost {
        id: host
        anchors.fill: parent
    }

    Dialog {
        id: dialog
        modal: true
        anchors.centerIn: parent
        width: 560
        height: 380
        background: Rectangle { color: "#FFFFFF" }
    }

    ScaledTestCase {
        name: "SnackBarHost"
        when: windowShown

        function cleanup() {
            host.clear()
            dialog.close()
            tryCompare(host, "showing", false, 1000 * timeFactor)
        }

        function test_plainAndErrorColours() {
            host.show("主题设置已更新", false, 0)
            tryCompare(host, "showing", true, 1000 * timeFactor)
            compare(host.currentText, "主题设置已更新")
            verify(Qt.colorEqual(host.currentColor, AppTheme.palette.snackBarBackground))
            host.hideCurrent()
            tryCompare(host, "showing", false, 1000 * timeFactor)

            host.show("网络连接超时", true, 0)
            tryCompare(host, "showing", true, 1000 * timeFactor)
            verify(Qt.colorEqual(host.currentColor, "#E53935"))
        }

        function test_hidesAfterItsDurationAndQueuesTheNext() {
            host.show("first", false, 200)
            host.show("second", true, 200)
            tryCompare(host, "showing", true, 1000 * timeFactor)
            compare(host.currentText, "first")
            tryCompare(host, "currentText", "second", 2000 * timeFactor)
            tryCompare(host, "showing", false, 2000 * timeFactor)
            compare(host.currentText, "")
        }

        function test_unusableDurationFallsBackToTheDefault() {
            host.show("x", false, -5)
            tryCompare(host, "showing", true, 1000 * timeFactor)
            wait(500 * timeFactor) // nothing more: still showing, well within the default 4 s
            verify(host.showing)
        }

        function test_showsAboveAModalDialog() {
            dialog.open()
            tryCompare(dialog, "opened", true, 1000 * timeFactor)
            host.show("请先同意隐私协议", true, 0)
            tryCompare(host.popup, "opened", true, 1000 * timeFactor) // faded in
            const snack = findChild(Overlay.overlay, "snackBarBackground")
            verify(snack)
            const centre = snack.mapToItem(root, snack.width / 2, 4)
            const image = grabImage(root)
            const x = Math.round(centre.x)
            const y = Math.round(centre.y)
            compare(image.red(x, y), 0xE5)
            compare(image.green(x, y), 0x39)
            compare(image.blue(x, y), 0x35)
        }
    }
}
