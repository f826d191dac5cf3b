pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// "题目进度概览": every question of the set as a breathing dot in a bordered
// box, ten to a row.
Column {
    id: overview
    objectName: "questionDots"

    required property var questions
    required property bool joined
    required property real breath

    signal questionActivated(qsetQuestion question)

    readonly property alias dots: dotsView

    spacing: 12

    Item {
        width: overview.width
        height: title.implicitHeight
        Text {
            id: title
            text: "题目进度概览"
            font: AppTheme.titleMedium
            color: AppTheme.foreground
        }
        Text {
            objectName: "questionTotal"
            anchors.right: parent.right
            anchors.baseline: title.baseline
            text: "共 " + overview.questions.length + " 题"
            textFormat: Text.PlainText
            font: AppTheme.bodyMedium
            color: AppTheme.foregroundMuted
        }
    }

    Rectangle {
        objectName: "dotsBox"
        width: overview.width
        height: dotsView.implicitHeight
        radius: AppRadius.medium
        color: "transparent"
        border.width: 1
        border.color: AppTheme.divider

        QuestionDotsView {
            id: dotsView
            objectName: "dotsView"
            anchors.fill: parent
            padding: 12
            questions: overview.questions
            joined: overview.joined
            breath: overview.breath
            onQuestionActivated: (index, question) => overview.questionActivated(question)
        }
    }

    Text {
        objectName: "noQuestions"
        visible: overview.questions.length === 0
        text: "暂无题目数据"
        font: AppTheme.bodyMedium
        color: AppTheme.foregroundMuted
    }
}
