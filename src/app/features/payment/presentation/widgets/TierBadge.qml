pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The pill beside a plan's heading: "默认", "推荐" or "进阶" in the tier's colour.
Rectangle {
    id: badge

    property alias text: badgeLabel.text
    property color tint: AppTheme.primary

    width: badgeLabel.implicitWidth + 16
    height: badgeLabel.implicitHeight + 6
    radius: height / 2
    color: Qt.alpha(badge.tint, 0.16)

    Label {
        id: badgeLabel
        objectName: "planBadge"
        anchors.centerIn: parent
        font: AppTheme.labelMedium
        color: badge.tint
    }
}
