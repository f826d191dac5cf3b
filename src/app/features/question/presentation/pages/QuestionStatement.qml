pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// The question side: the statement with its badges and samples, and the
// answer box under it.
QuestionPanel {
    id: root

    required property QuestionPageContext page
    readonly property QuestionDetailPageState pageState: root.page.pageState
    readonly property QsetNavigator navigator: root.page.navigator

    objectName: "questionPanel"
    question: root.page.question
    mobile: root.page.mobile
    stars: root.pageState.difficultyStars
    showStyleBadge: root.pageState.variant === QuestionPageVariant.Shell
                    || (root.page.mobile && root.pageState.variant === QuestionPageVariant.WithAiRight)

    answerBox: AnswerSubmitSection {
        readonly property bool canMove: !root.page.runBusy && !root.navigator.isLoadingAdjacent

        width: parent.width
        answerText: root.pageState.answerText
        busy: root.page.runBusy
        hasQset: root.pageState.hasQset
        canGoPrevious: canMove && root.navigator.hasPreviousQuestion
        canGoNext: canMove && root.navigator.hasNextQuestion
        onAnswerEdited: text => root.pageState.answerText = text
        onSubmitRequested: root.page.submit()
        onPreviousRequested: root.page.jumpToAdjacentQuestion(false)
        onNextRequested: root.page.jumpToAdjacentQuestion(true)
    }
}
