pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The membership level as a rounded label: icon and text on the level's colour.
Rectangle {
    id: pill

    // The level's wire value in any case ("vip", "SVIP", "free").
    property string level: "free"

    readonly property string upper: pill.level.toUpperCase()
    readonly property bool vip: pill.upper === "VIP"
    readonly property bool svip: pill.upper === "SVIP"
    readonly property color foreground: pill.vip || pill.svip ? AppTheme.onColor : AppTheme.levelFreeText

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 8
    radius: 20
    color: pill.vip || pill.svip ? AppTheme.getVipColor(pill.level) : AppTheme.levelFreeBackground

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4

        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            icon: pill.svip ? UserIcons.diamond : pill.vip ? UserIcons.star : UserIcons.person
            size: 16
            color: pill.foreground
        }
        Label {
            objectName: "vipPillText"
            anchors.verticalCenter: parent.verticalCenter
            text: pill.svip ? "超级会员" : pill.vip ? "会员用户" : "普通用户"
            font: AppTheme.labelMedium
            color: pill.foreground
        }
    }
}
