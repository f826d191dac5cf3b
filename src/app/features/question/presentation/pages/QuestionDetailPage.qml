// Not Bound: the panels of other files instantiate this page's components
// (run button, output box, code tab), which bound components refuse.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// One question: read it, write and run code, answer it. The frame chooses
// the layout from the question's style and the width, and places the
// panels of the editor, the run panel, the terminal, set navigation and the
// AI tutor where each one exists.
Item {
    id: root

    required property int id
    // The set the page was opened through; null outside a set.
    property var qsetId: null
    // The app's router unless a test gives its own.
    property var router: null

    readonly property alias pageState: pageState
    readonly property bool mobile: Responsive.isMobile(root.width)
    readonly property bool loaded: pageState.loaded
    readonly property question question: pageState.detail ? pageState.detail.question : emptyQuestion.question
    readonly property int layout: pageState.layout
    // The tab of the phone layout: 0 "题目", 1 "代码".
    property int tabIndex: 0
    // Keys act only on the page on top, and never while the terminal has them.
    readonly property bool isTopPage: root.StackView.view ? root.StackView.status === StackView.Active : root.visible
    readonly property bool terminalHasFocus: {
        const item = root.Window.activeFocusItem
        return item !== null && item.objectName === "terminalView"
    }
    readonly property bool shortcutsActive: root.isTopPage && root.visible && !root.terminalHasFocus
    // The code editor's model; it outlives layout changes so the code stays.
    property QtObject codeController: null

    // The question's neighbours in its set and the moves between them; until
    // a neighbour is known its button waits.
    readonly property var previousQuestionId: qsetNavigator.previousQuestionId
    readonly property var nextQuestionId: qsetNavigator.nextQuestionId
    readonly property bool isLoadingAdjacent: qsetNavigator.isLoadingAdjacent
    readonly property bool isGoingToNextQuestion: qsetNavigator.isGoingToNextQuestion
    readonly property bool runBusy: pageState.runView.busy

    // Asked of set navigation: the previous (`next` false) or next question
    // of the set, and the next one after a correct answer.
    signal adjacentQuestionRequested(bool next)
    signal nextQuestionRequested()

    readonly property string editorPanelUrl: "qrc:/Morvane/features/question/presentation/widgets/editor/CodeEditorPanel.qml"
    readonly property string languageMenuUrl: "qrc:/Morvane/features/question/presentation/widgets/editor/LanguageMenu.qml"
    readonly property string shellPanelUrl: "qrc:/Morvane/features/question/presentation/widgets/terminal/ShellTerminalPanel.qml"

    function selectedLanguage(): string {
        return root.codeController ? root.codeController.selectedLanguage : "python3"
    }

    // Runs the editor's whole text; on phones the code tab shows the output.
    function onRun() {
        pageState.onRun(root.codeController ? root.codeController.text : "", root.selectedLanguage())
        if (root.mobile)
            root.tabIndex = 1
    }

    // Judges the answer box's text; on phones the code tab shows the verdict.
    function onSubmit() {
        if (pageState.onSubmit() && root.mobile)
            root.tabIndex = 1
    }

    function submitRunOutputAsAnswer() {
        if (pageState.submitRunOutputAsAnswer() && root.mobile)
            root.tabIndex = 1
    }

    function jumpToAdjacentQuestion(next: bool) {
        root.adjacentQuestionRequested(next)
        qsetNavigator.jumpToAdjacentQuestion(next)
    }

    function goToNextQuestion() {
        root.nextQuestionRequested()
        qsetNavigator.goToNextQuestion()
    }

    function pageRouter(): var {
        return root.router ? root.router : RouterProviders.appRouterProvider
    }

    function openQsetPage() {
        if (root.qsetId !== null && root.qsetId !== undefined)
            root.pageRouter().push(RouteNames.qsetDetail(root.qsetId))
    }

    function showShortcutHelpDialog() {
        helpDialog.open()
    }

    function createCodeController() {
        try {
            root.codeController = Qt.createQmlObject("import Morvane\nCodeEditorController {}", root, "codeController")
        } catch (error) {
            root.codeController = null
        }
    }

    Component.onCompleted: {
        root.createCodeController()
        body.forceActiveFocus()
    }
    onIsTopPageChanged: {
        if (root.isTopPage)
            body.forceActiveFocus()
    }

    QsetNavigator {
        id: qsetNavigator
        questionId: root.id
        qsetId: root.qsetId
        // A test's stand-in router is not one the navigator can drive.
        router: root.router && typeof root.router.setAuthPhase === "function" ? root.router : null
    }

    QuestionDetailPageState {
        id: pageState
        questionId: root.id
        qsetId: root.qsetId
        mobile: root.mobile
        onRunRequested: root.onRun()
        onSubmitRequested: root.onSubmit()
        onAdjacentQuestionRequested: next => root.jumpToAdjacentQuestion(next)
        onShortcutHelpRequested: root.showShortcutHelpDialog()
        onJudgeSuccessDialogRequested: (message, pointsLine, completedSet) =>
                                           successDialog.show(message, pointsLine, completedSet)
    }

    // A question with its defaults, for bindings before the detail exists.
    QtObject {
        id: emptyQuestion
        property question question
    }

    Shortcut {
        sequences: ["Alt+/"]
        enabled: root.shortcutsActive
        onActivated: pageState.performIntent(QuestionDetailPageState.OpenAiIntent)
    }
    Shortcut {
        sequences: ["Alt+Return", "Alt+Enter"]
        enabled: root.shortcutsActive
        onActivated: pageState.performIntent(QuestionDetailPageState.RunIntent)
    }
    Shortcut {
        sequences: ["Alt+Shift+Return", "Alt+Shift+Enter"]
        enabled: root.shortcutsActive
        onActivated: pageState.performIntent(QuestionDetailPageState.SubmitIntent)
    }
    Shortcut {
        sequences: ["F1"]
        enabled: root.shortcutsActive
        onActivated: pageState.performIntent(QuestionDetailPageState.OpenShortcutHelpIntent)
    }
    Shortcut {
        sequences: ["Alt+Left"]
        enabled: root.shortcutsActive
        onActivated: pageState.performIntent(QuestionDetailPageState.PrevQuestionIntent)
    }
    Shortcut {
        sequences: ["Alt+Right"]
        enabled: root.shortcutsActive
        onActivated: pageState.performIntent(QuestionDetailPageState.NextQuestionIntent)
    }

    MainScaffold {
        id: scaffold
        anchors.fill: parent
        router: root.router
        selectedIndex: 1
        title: pageState.title
        titleItem: QsetTitleBlock {
            navigator: qsetNavigator
            questionTitle: root.loaded ? root.question.title.trim() : ""
            fallbackTitle: pageState.title
            mobile: root.mobile
        }

        actions: [
            ToolButton {
                objectName: "questionTabButton"
                visible: root.loaded && root.mobile
                text: "题面"
                font: AppTheme.labelLarge
                onClicked: root.tabIndex = 0
            },
            ToolButton {
                objectName: "codeTabButton"
                visible: root.loaded && root.mobile
                text: "代码"
                font: AppTheme.labelLarge
                onClicked: root.tabIndex = 1
            },
            Row {
                objectName: "wideHeaderActions"
                visible: root.loaded && !root.mobile
                spacing: 8
                height: 48

                DifficultyBadge {
                    objectName: "headerDifficultyBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    label: "挑战指数:"
                    stars: pageState.difficultyStars
                    pill: true
                }
                PanelSlot {
                    id: languageSlot
                    objectName: "headerLanguageMenu"
                    anchors.verticalCenter: parent.verticalCenter
                    width: implicitWidth
                    height: 40
                    source: root.codeController ? root.languageMenuUrl : ""
                    properties: ({ controller: root.codeController, mobile: false })
                }
                Binding {
                    target: languageSlot.item
                    when: languageSlot.item !== null
                    property: "loading"
                    value: pageState.languages.loading
                }
                Binding {
                    target: languageSlot.item
                    when: languageSlot.item !== null
                    property: "failed"
                    value: pageState.languages.hasError
                }
                Binding {
                    target: languageSlot.item
                    when: languageSlot.item !== null
                    property: "languages"
                    value: pageState.languages.value ?? []
                }
                Loader {
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: runButton
                }
            },
            // The AI tutor's button comes with the assistant.
            ToolButton {
                objectName: "aiButtonPlaceholder"
                visible: root.loaded
                enabled: false
                ToolTip.text: "AI 助手 (Alt+/)"
                contentItem: AppIcon {
                    icon: "\ue65f" // auto_awesome
                    size: 22
                }
            },
            ToolButton {
                objectName: "favoriteButton"
                visible: root.loaded
                ToolTip.visible: hovered
                ToolTip.text: "收藏该题目"
                onClicked: pageState.toggleFavorite()
                contentItem: AppIcon {
                    objectName: "favoriteIcon"
                    icon: root.question.isFavorited ? "\ue87d" : "\ue87e" // favorite, favorite_border
                    size: 22
                    color: root.question.isFavorited ? AppTheme.errorRed : AppTheme.foregroundMuted
                }
            },
            ToolButton {
                objectName: "shortcutHelpButton"
                ToolTip.visible: hovered
                ToolTip.text: "快捷键"
                onClicked: root.showShortcutHelpDialog()
                contentItem: AppIcon {
                    icon: "\ue8fd" // help_outline
                    size: 22
                }
            }
        ]

        body: FocusScope {
            id: body
            objectName: "questionBody"
            focus: true

            LoadingIndicator {
                objectName: "questionLoading"
                anchors.centerIn: parent
                visible: !pageState.detail || pageState.detail.kind === QuestionDetailNotifier.Initial
                         || pageState.detail.kind === QuestionDetailNotifier.Loading
            }

            Loader {
                objectName: "questionError"
                anchors.fill: parent
                active: pageState.detail !== null && pageState.detail.kind === QuestionDetailNotifier.Error
                sourceComponent: errorView
            }

            Loader {
                id: contentLoader
                objectName: "questionContentLoader"
                anchors.fill: parent
                active: root.loaded
                sourceComponent: root.layout === QuestionDetailPageState.Reading ? readingLayout
                               : root.layout === QuestionDetailPageState.Tabs ? tabLayout
                               : splitLayout
            }
        }
    }

    ShortcutHelpDialog {
        id: helpDialog
    }

    JudgeSuccessDialog {
        id: successDialog
        hasQset: pageState.hasQset
        isGoingToNextQuestion: root.isGoingToNextQuestion
        onClosed: pageState.successDialogClosed()
        onNextQuestionRequested: root.goToNextQuestion()
        onBackToSetRequested: root.openQsetPage()
    }

    Component {
        id: errorView

        Item {
            ColumnLayout {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                spacing: 16

                AppIcon {
                    Layout.alignment: Qt.AlignHCenter
                    icon: "\ue000" // error
                    size: 64
                    color: AppTheme.errorRed
                }
                Label {
                    objectName: "errorMessage"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: pageState.detail ? pageState.detail.message : ""
                    font: AppTheme.bodyLarge
                }
                Button {
                    objectName: "retryButton"
                    Layout.alignment: Qt.AlignHCenter
                    text: "重试"
                    font: AppTheme.labelLarge
                    onClicked: pageState.retry()
                    contentItem: Row {
                        spacing: 6
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            icon: "\ue5d5" // refresh
                            size: 18
                            color: AppTheme.primaryBlue
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "重试"
                            font: AppTheme.labelLarge
                            color: AppTheme.primaryBlue
                        }
                    }
                }
            }
        }
    }

    Component {
        id: runButton

        RunButton {
            busy: root.runBusy
            onClicked: root.onRun()
        }
    }

    Component {
        id: outputBoxComponent

        OutputSection {
            view: pageState.runView
            runInputText: pageState.runInputText
            mobile: root.mobile
            onRunInputEdited: text => pageState.runInputText = text
            onClearRequested: pageState.resetRun()
            onSubmitOutputRequested: root.submitRunOutputAsAnswer()
        }
    }

    Component {
        id: answerBoxComponent

        AnswerSubmitSection {
            answerText: pageState.answerText
            busy: root.runBusy
            hasQset: pageState.hasQset
            canGoPrevious: !root.runBusy && !root.isLoadingAdjacent && root.previousQuestionId !== null
                           && root.previousQuestionId !== undefined
            canGoNext: !root.runBusy && !root.isLoadingAdjacent && root.nextQuestionId !== null
                       && root.nextQuestionId !== undefined
            onAnswerEdited: text => pageState.answerText = text
            onSubmitRequested: root.onSubmit()
            onPreviousRequested: root.jumpToAdjacentQuestion(false)
            onNextRequested: root.jumpToAdjacentQuestion(true)
        }
    }

    Component {
        id: questionPanel

        QuestionPanel {
            objectName: "questionPanel"
            question: root.question
            mobile: root.mobile
            stars: pageState.difficultyStars
            answerBox: answerBoxComponent
            showStyleBadge: root.mobile ? pageState.variant === QuestionPageVariant.WithAiRight
                                          || pageState.variant === QuestionPageVariant.Shell
                                        : pageState.variant === QuestionPageVariant.Shell
        }
    }

    Component {
        id: codeEditorPanel

        Item {
            PanelSlot {
                id: editorSlot
                objectName: "editorSlot"
                anchors.fill: parent
                source: root.codeController ? root.editorPanelUrl : ""
                placeholderText: "代码编辑器"
                properties: ({
                    controller: root.codeController,
                    mobile: root.mobile,
                    runButton: runButton,
                    outputBox: outputBoxComponent
                })
            }
            Binding {
                target: editorSlot.item
                when: editorSlot.item !== null
                property: "fontSize"
                value: PreferenceProviders.editorFontSizeProvider.size
            }
            Binding {
                target: editorSlot.item
                when: editorSlot.item !== null
                property: "languagesLoading"
                value: pageState.languages.loading
            }
            Binding {
                target: editorSlot.item
                when: editorSlot.item !== null
                property: "languagesFailed"
                value: pageState.languages.hasError
            }
            Binding {
                target: editorSlot.item
                when: editorSlot.item !== null
                property: "languages"
                value: pageState.languages.value ?? []
            }
            Connections {
                target: editorSlot.item
                ignoreUnknownSignals: true
                function onRunRequested() { pageState.performIntent(QuestionDetailPageState.RunIntent) }
                function onSubmitRequested() { pageState.performIntent(QuestionDetailPageState.SubmitIntent) }
            }
        }
    }

    Component {
        id: shellEditorPanel

        PanelSlot {
            objectName: "shellSlot"
            source: root.shellPanelUrl
            placeholderText: "SSH 终端"
            properties: ({ codeTab: codeEditorPanel })
        }
    }

    Component {
        id: editorPanel

        Loader {
            sourceComponent: pageState.variant === QuestionPageVariant.Shell ? shellEditorPanel : codeEditorPanel
        }
    }

    Component {
        id: splitLayout

        Item {
            objectName: pageState.variant === QuestionPageVariant.Shell ? "workspaceLayout" : "splitLayout"
            // Question : editor is 4 : 6, or 3 : 7 in the shell workspace.
            readonly property real questionShare: pageState.variant === QuestionPageVariant.Shell ? 0.3 : 0.4

            Loader {
                id: questionSide
                objectName: "questionSide"
                x: 0
                y: 0
                width: Math.round((parent.width - 1) * parent.questionShare)
                height: parent.height
                sourceComponent: questionPanel
            }
            Rectangle {
                objectName: "layoutDivider"
                x: questionSide.width
                width: 1
                height: parent.height
                color: AppTheme.divider
            }
            Loader {
                objectName: "editorSide"
                anchors.left: questionSide.right
                anchors.leftMargin: 1
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                sourceComponent: editorPanel
            }
        }
    }

    Component {
        id: tabLayout

        ColumnLayout {
            objectName: "tabLayout"
            spacing: 0

            TabBar {
                id: tabs
                objectName: "questionTabs"
                Layout.fillWidth: true
                currentIndex: root.tabIndex
                onCurrentIndexChanged: root.tabIndex = currentIndex

                TabButton {
                    text: "题目"
                    font: AppTheme.labelLarge
                }
                TabButton {
                    text: "代码"
                    font: AppTheme.labelLarge
                }
            }

            StackLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                currentIndex: root.tabIndex

                Loader {
                    objectName: "questionTab"
                    sourceComponent: questionPanel
                }
                Loader {
                    objectName: "codeTab"
                    sourceComponent: editorPanel
                }
            }
        }
    }

    Component {
        id: readingLayout

        NewsReadingLayout {
            objectName: "readingLayout"
            question: root.question
            onCopyRequested: pageState.copyQuestionContent()
        }
    }
}
