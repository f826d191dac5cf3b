pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// One question: read it, write and run code, answer it. The frame chooses
// the layout from the question's style and the width; the parts share the
// page's controller, navigator and editor model through `context`.
Item {
    id: root

    required property double id
    // The set the page was opened through; null outside a set.
    property var qsetId: null
    // The app's router unless a test gives its own.
    property AppRouter router: null
    readonly property AppRouter activeRouter: root.router ? root.router : RouterProviders.appRouterProvider

    readonly property alias pageState: pageState
    readonly property alias context: context
    readonly property alias aiDialog: aiDialog
    readonly property bool mobile: Responsive.isMobile(root.width)
    readonly property bool loaded: pageState.loaded
    readonly property question question: pageState.detail ? pageState.detail.question : emptyQuestion.question
    readonly property int layout: pageState.layout
    // The question with its working side: every style but the reading one.
    readonly property bool working: root.loaded && pageState.variant !== QuestionPageVariant.News
    // The tab of the phone layout: 0 "题目", 1 "代码".
    property alias tabIndex: context.tabIndex
    // Keys act only on the page on top, and never while the terminal has them.
    readonly property bool isTopPage: root.StackView.view ? root.StackView.status === StackView.Active : root.visible
    readonly property bool terminalHasFocus: {
        const item = root.Window.activeFocusItem
        return item !== null && item.objectName === "terminalView"
    }
    readonly property bool shortcutsActive: root.isTopPage && root.visible && !root.terminalHasFocus

    signal adjacentQuestionRequested(bool next)
    signal nextQuestionRequested()

    function onSubmit() {
        context.submit()
    }

    Component.onCompleted: body.forceActiveFocus()
    onIsTopPageChanged: {
        if (root.isTopPage)
            body.forceActiveFocus()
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
        // The title takes the room the actions leave.
        titleItem: Row {
            id: titleRow
            spacing: 4
            BackButton {
                id: titleBack
                anchors.verticalCenter: parent.verticalCenter
                router: root.activeRouter
            }
            QsetTitleBlock {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, titleRow.width - (titleBack.visible ? titleBack.width + titleRow.spacing : 0))
                navigator: qsetNavigator
                questionTitle: root.loaded ? root.question.title.trim() : ""
                fallbackTitle: root.loaded ? ServiceText.isolated(pageState.title) : pageState.title
                mobile: root.mobile
            }
        }

        actions: [
            ToolButton {
                objectName: "questionTabButton"
                visible: root.loaded && root.mobile
                text: "题面"
                font: AppTheme.labelLarge
                onClicked: context.tabIndex = 0
            },
            ToolButton {
                objectName: "codeTabButton"
                visible: root.loaded && root.mobile
                text: "代码"
                font: AppTheme.labelLarge
                onClicked: context.tabIndex = 1
            },
            QuestionWideHeader {
                page: context
                visible: root.loaded && !root.mobile
            },
            ToolButton {
                objectName: "aiButton"
                visible: root.loaded
                enabled: !pageState.isOpeningAi
                ToolTip.visible: hovered
                ToolTip.text: "AI 助手 (Alt+/)"
                onClicked: pageState.openAiAssistant()
                contentItem: Item {
                    implicitWidth: 22
                    implicitHeight: 22
                    AppIcon {
                        anchors.centerIn: parent
                        visible: !pageState.isOpeningAi
                        icon: "\ue65f" // auto_awesome
                        size: 22
                        color: AppTheme.primary
                    }
                    ButtonSpinner {
                        objectName: "aiOpeningSpinner"
                        anchors.centerIn: parent
                        visible: pageState.isOpeningAi
                        width: 20
                        height: 20
                        color: AppTheme.primary
                    }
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
                onClicked: helpDialog.open()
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
                visible: !pageState.detail || pageState.detail.kind === LoadKind.Initial
                         || pageState.detail.kind === LoadKind.Loading
            }

            // Repeaters stand in for Loaders: in Qt 6.4 a Loader cannot create
            // a component of a bound file.
            Repeater {
                model: pageState.detail !== null && pageState.detail.kind === LoadKind.Error ? 1 : 0

                QuestionErrorView {
                    objectName: "questionError"
                    anchors.fill: parent
                    message: pageState.detail ? pageState.detail.message : ""
                    onRetryRequested: {
                        pageState.retry()
                        qsetNavigator.retry()
                    }
                }
            }
            // Made once the question is there and kept at every width.
            Repeater {
                model: root.working ? 1 : 0

                QuestionWorkLayout {
                    anchors.fill: parent
                    page: context
                }
            }
            Repeater {
                model: root.loaded && root.layout === QuestionDetailPageState.Reading ? 1 : 0

                NewsReadingLayout {
                    objectName: "readingLayout"
                    anchors.fill: parent
                    question: root.question
                    onCopyRequested: pageState.copyQuestionContent()
                }
            }
        }
    }

    ShortcutHelpDialog {
        id: helpDialog
    }

    QuestionAiDialog {
        id: aiDialog
        mobile: root.mobile
        router: root.activeRouter
        onClosed: pageState.aiAssistantClosed()
    }

    JudgeSuccessDialog {
        id: successDialog
        hasQset: pageState.hasQset
        isGoingToNextQuestion: qsetNavigator.isGoingToNextQuestion
        onClosed: pageState.successDialogClosed()
        onNextQuestionRequested: context.goToNextQuestion()
        onBackToSetRequested: context.openQsetPage()
    }

    // Declared last, so they go last when the page closes and its parts
    // never see them gone.
    QsetNavigator {
        id: qsetNavigator
        questionId: root.id
        qsetId: root.qsetId
        router: root.router
    }

    QuestionDetailPageState {
        id: pageState
        questionId: root.id
        qsetId: root.qsetId
        mobile: root.mobile
        active: root.isTopPage && root.visible
        onRunRequested: context.run()
        onSubmitRequested: context.submit()
        onAdjacentQuestionRequested: next => context.jumpToAdjacentQuestion(next)
        onShortcutHelpRequested: helpDialog.open()
        // The language and code are the editor's at this moment.
        onAiChatReady: conversationId => aiDialog.show(conversationId, {
            questionId: root.id,
            language: codeController.selectedLanguage,
            code: codeController.text
        })
        onJudgeSuccessDialogRequested: (message, pointsLine, completedSet) =>
                                           successDialog.show(message, pointsLine, completedSet)
    }

    // The code editor's model; it outlives layout changes so the code stays.
    CodeEditorController {
        id: codeController
    }

    QuestionPageContext {
        id: context
        pageState: pageState
        question: root.question
        navigator: qsetNavigator
        codeController: codeController
        router: root.activeRouter
        mobile: root.mobile
        onAdjacentQuestionRequested: next => root.adjacentQuestionRequested(next)
        onNextQuestionRequested: root.nextQuestionRequested()
    }

    // A question with its defaults, for bindings before the detail exists.
    QtObject {
        id: emptyQuestion
        property question question
    }
}
