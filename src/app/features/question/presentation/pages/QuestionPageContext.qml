pragma ComponentBehavior: Bound
import QtQml
import Morvane

// What the parts of one question page share: its controller, its set
// navigator, the code editor's model, the phone tab, and the page's
// actions, so that every part calls them the same way.
QtObject {
    id: context

    required property QuestionDetailPageState pageState
    required property question question
    required property QsetNavigator navigator
    required property CodeEditorController codeController
    required property AppRouter router
    required property bool mobile

    // The tab of the phone layout: 0 "题目", 1 "代码".
    property int tabIndex: 0
    readonly property bool runBusy: context.pageState.runView.busy
    readonly property var languages: context.pageState.languages.value ?? []
    readonly property bool languagesLoading: context.pageState.languages.loading
    readonly property bool languagesFailed: context.pageState.languages.hasError

    // Asked of set navigation: the previous (`next` false) or next question
    // of the set, and the next one after a correct answer.
    signal adjacentQuestionRequested(bool next)
    signal nextQuestionRequested()

    // Runs the editor's whole text; on phones the code tab shows the output.
    function run() {
        context.pageState.onRun(context.codeController.text, context.codeController.selectedLanguage)
        if (context.mobile)
            context.tabIndex = 1
    }

    // Judges the answer box's text; on phones the code tab shows the verdict.
    function submit() {
        if (context.pageState.onSubmit() && context.mobile)
            context.tabIndex = 1
    }

    function submitRunOutputAsAnswer() {
        if (context.pageState.submitRunOutputAsAnswer() && context.mobile)
            context.tabIndex = 1
    }

    function jumpToAdjacentQuestion(next: bool) {
        context.adjacentQuestionRequested(next)
        context.navigator.jumpToAdjacentQuestion(next)
    }

    function goToNextQuestion() {
        context.nextQuestionRequested()
        context.navigator.goToNextQuestion()
    }

    function openQsetPage() {
        if (context.pageState.hasQset)
            context.router.push(RouteNames.qsetDetail(context.pageState.qsetId))
    }
}
