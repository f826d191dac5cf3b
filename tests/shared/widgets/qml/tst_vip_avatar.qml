pragma ComponentBehavior: Bound
import QtQuick
import Morvane.Test
import Morvane

Item {
    id: root
    width: 400
    height: 300

    // A white stage so that ring and glow show against a known colour.
    Rectangle {
        id: stage
        width: 100
        height: 100
        color: "#FFFFFF"
    }

    Component {
        id: avatarComponent
        VipAvatar {
            anchors.centerIn: parent
            radius: 20
            displayName: "alice"
        }
    }

    ScaledTestCase {
        name: "VipAvatar"
        when: windowShown

        function makeAvatar(properties) {
            const avatar = createTemporaryObject(avatarComponent, stage, properties)
            verify(avatar)
            waitForRendering(avatar)
            return avatar
        }

        function isWhite(image, x, y) {
            return image.red(x, y) > 250 && image.green(x, y) > 250 && image.blue(x, y) > 250
        }

        function test_sideIncludesTheRing_data() {
            return [
                { tag: "free", level: "free", side: 40 },
                { tag: "vip", level: "vip", side: 45.2 },
                { tag: "svip", level: "svip", side: 46.4 },
                { tag: "upper case", level: "SVIP", side: 46.4 },
                { tag: "unknown", level: "gold", side: 40 },
            ]
        }

        function test_sideIncludesTheRing(data) {
            const avatar = makeAvatar({ level: data.level })
            fuzzyCompare(avatar.width, data.side, 0.001)
            fuzzyCompare(avatar.height, data.side, 0.001)
        }

        function test_freeShowsNoRingGlowOrBadge() {
            const avatar = makeAvatar({ level: "free", showBadge: true })
            verify(!avatar.badgeShown)
            const image = grabImage(stage)
            // Just outside the 20-px circle, where a ring or glow would be.
            verify(isWhite(image, 50, 50 - 22))
            verify(isWhite(image, 50, 50 - 26))
            // Inside: the light primary tint.
            const y = 50 - 17
            verify(image.blue(50, y) > 245 && image.red(50, y) < 240 && image.red(50, y) > 220)
            compare(findChild(avatar, "vipAvatarPainter").initial, "A")
        }

        function test_svipShowsGradientRingGlowAndBadge() {
            const avatar = makeAvatar({ level: "svip", showBadge: true })
            verify(avatar.badgeShown)
            const image = grabImage(stage)
            // The ring between 20 and 23.2 px: purple, blue over green.
            const ringY = 50 - 22
            verify(image.blue(50, ringY) > image.green(50, ringY) + 60)
            verify(image.red(50, ringY) > image.green(50, ringY))
            // The glow beyond the ring tints the white stage.
            verify(!isWhite(image, 50, 50 - 26))
            verify(isWhite(image, 50, 50 - 45))
            // The inner circle is white by default.
            verify(isWhite(image, 40, 50 - 12))
        }

        function test_badgeFollowsShowBadge() {
            const avatar = makeAvatar({ level: "vip", showBadge: false })
            verify(!avatar.badgeShown)
            avatar.showBadge = true
            verify(avatar.badgeShown)
            const badge = findChild(avatar, "levelBadge")
            compare(badge.level, "vip")
            // Over the top-right corner, 2 px outside the square.
            compare(badge.mapToItem(avatar, badge.width, 0).x, avatar.width + 2)
            compare(badge.mapToItem(avatar, 0, 0).y, -2)
        }

        function test_pictureCoversTheCircle() {
            const avatar = makeAvatar({ level: "free", avatarUrl: Qt.resolvedUrl("fixtures/green.png") })
            tryCompare(avatar, "hasPicture", true, 2000 * timeFactor)
            waitForRendering(avatar)
            const image = grabImage(stage)
            compare(image.red(50, 50), 0)
            compare(image.green(50, 50), 200)
            compare(image.blue(50, 50), 83)
            // Clipped to the circle: the corner of the square stays white.
            verify(isWhite(image, 50 - 19, 50 - 19))
            avatar.avatarUrl = ""
            verify(!avatar.hasPicture)
        }

        function test_unusableAddressesFallBackToTheLetter_data() {
            return [
                { tag: "empty", url: "" },
                { tag: "spaces", url: "   " },
                { tag: "not an image", url: Qt.resolvedUrl("fixtures/not-an-image.png") },
                { tag: "missing file", url: Qt.resolvedUrl("fixtures/missing.png") },
                { tag: "relative", url: "avatars/1.png" },
                { tag: "garbage", url: "::::" },
            ]
        }

        function test_unusableAddressesFallBackToTheLetter(data) {
            const avatar = makeAvatar({ level: "vip", avatarUrl: data.url, displayName: "" })
            wait(100 * timeFactor) // nothing more: no picture comes
            verify(!avatar.hasPicture)
            compare(findChild(avatar, "vipAvatarPainter").initial, "U")
        }
    }
}
