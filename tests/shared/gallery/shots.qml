pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Morvane

// Saves the gallery at three widths in both themes into the working folder.
// Run by hand (not part of ctest):
//   xvfb-run -a env QT_QUICK_BACKEND=rhi QT_QPA_PLATFORM=offscreen \
//     build/<dir>/tests/qmltests -input tests/shared/gallery/shots.qml
Item {
    id: root
    width: 1200
    height: 800

    Gallery {
        id: gallery
        anchors.fill: parent
    }

    TestCase {
        name: "GalleryShots"
        when: windowShown

        function test_shots() {
            const window = root.Window.window
            const shots = [[767, false], [767, true], [1199, false], [1199, true], [1200, false], [1200, true]]
            for (const [width, dark] of shots) {
                window.width = width
                root.width = width
                AppTheme.isDark = dark
                findChild(gallery, "focusedField").forceActiveFocus()
                gallery.snackBar.clear()
                gallery.snackBar.show(dark ? "网络连接超时" : "主题设置已更新", dark, 60000)
                // Rail animation, theme fade and snack-bar entrance.
                wait(700)
                const image = grabImage(root)
                image.save("gallery-" + width + "-" + (dark ? "dark" : "light") + ".png")
            }
        }
    }
}
