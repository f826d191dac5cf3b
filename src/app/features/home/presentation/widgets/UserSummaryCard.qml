pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// The learner's level, streak and today's count, with "继续学习". From 420
// wide it is one row; narrower, one column with the button across it.
Rectangle {
    id: card

    // A UserSummary (vipLevel, streakDays, todaySolved).
    required property var summary

    signal resume()

    readonly property bool wide: card.width >= 420
    readonly property bool showLevel: String(card.summary.vipLevel).toUpperCase() !== "SVIP"

    implicitHeight: content.implicitHeight + 32
    radius: AppRadius.large
    color: AppTheme.card

    Column {
        id: content
        x: 16
        y: 16
        width: card.width - 32
        spacing: 16

        Label {
            text: AppLocalizations.userSummary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.titleMedium.pixelSize
            font.bold: true
            color: AppTheme.foreground
        }

        GridLayout {
            objectName: "summaryBody"
            width: content.width
            columns: card.wide ? 3 : 1
            columnSpacing: 16
            rowSpacing: 16

            VipBadge {
                objectName: "levelChip"
                visible: card.showLevel
                level: card.summary.vipLevel
                Layout.alignment: Qt.AlignVCenter | Qt.AlignLeft
            }

            RowLayout {
                objectName: "statsRow"
                Layout.fillWidth: true
                spacing: 0

                StatItem {
                    objectName: "streakStat"
                    Layout.fillWidth: true
                    value: card.summary.streakDays + "天"
                    label: AppLocalizations.dayStreak
                }
                Rectangle {
                    implicitWidth: 1
                    implicitHeight: 40
                    color: AppTheme.divider
                }
                StatItem {
                    objectName: "todayStat"
                    Layout.fillWidth: true
                    value: card.summary.todaySolved + "题"
                    label: AppLocalizations.solvedToday
                }
            }

            AppButton {
                objectName: "resumeButton"
                text: AppLocalizations.resumeLearning
                Layout.fillWidth: !card.wide
                Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
                onClicked: card.resume()
            }
        }
    }
}
