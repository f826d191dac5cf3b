pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// A round avatar with the membership ring, glow and level badge. The item is
// the square around the ring; glow and badge reach beyond it.
Item {
    id: avatar

    // The service's level text: "free", "vip" or "svip" (any case).
    property string level: "free"
    property string avatarUrl: ""
    property string displayName: ""
    // Radius of the picture circle.
    property real radius: 20
    property bool showBadge: false
    // Optional colours; left undefined, the level decides.
    property var textColor
    property var backgroundColor

    readonly property real ringWidth: painter.ringWidth
    readonly property bool hasPicture: painter.hasPicture
    readonly property bool badgeShown: badge.visible

    implicitWidth: painter.side
    implicitHeight: painter.side

    VipAvatarPainter {
        id: painter
        objectName: "vipAvatarPainter"
        anchors.centerIn: parent
        width: side + 2 * glowMargin
        height: width
        level: avatar.level
        radius: avatar.radius
        displayName: avatar.displayName
        avatarUrl: avatar.avatarUrl
        textColor: avatar.textColor
        backgroundColor: avatar.backgroundColor
    }

    LevelBadge {
        id: badge
        objectName: "levelBadge"
        visible: avatar.showBadge && painter.member
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: -2
        anchors.rightMargin: -2
        level: avatar.level.toLowerCase()
    }
}
