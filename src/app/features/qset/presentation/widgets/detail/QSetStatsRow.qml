pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// The set's statistics: the number of questions, the difficulty in its
// colour and, for an invite-only set, how it is reached.
Flow {
    id: stats
    objectName: "statsRow"

    required property int questionCount
    required property int difficulty
    required property bool inviteOnly

    spacing: 24

    component Stat: Column {
        id: stat
        required property string label
        required property string value
        property color valueColor: AppTheme.foreground
        spacing: 2
        Text {
            text: stat.label
            textFormat: Text.PlainText
            font: AppTheme.bodySmall
            color: AppTheme.foregroundMuted
        }
        Text {
            objectName: "statValue"
            text: stat.value
            textFormat: Text.PlainText
            font: AppTheme.titleMedium
            color: stat.valueColor
        }
    }

    Stat {
        objectName: "questionCountStat"
        label: "题目数"
        value: String(stats.questionCount)
    }
    Stat {
        objectName: "difficultyStat"
        label: "难度"
        value: QSetDisplay.difficultyLabel(stats.difficulty)
        valueColor: QSetDisplay.difficultyColor(stats.difficulty)
    }
    Stat {
        objectName: "scopeStat"
        visible: stats.inviteOnly
        label: "访问"
        value: "邀请码"
    }
}
