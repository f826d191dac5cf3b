pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// The pill that names a question's page style ("AI 工作区", "资讯阅读",
// "命令行实训"); nothing for other styles.
Rectangle {
    id: root

    property string style
    readonly property string badgeText: QuestionPageRules.styleBadgeText(root.style)

    visible: root.badgeText !== ""
    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 8
    radius: height / 2
    color: AppTheme.styleBadgeFill

    Text {
        id: label
        objectName: "styleBadgeText"
        anchors.centerIn: parent
        text: root.badgeText
        textFormat: Text.PlainText
        color: AppTheme.styleBadgeText
        font.family: AppTheme.fontFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }
}
