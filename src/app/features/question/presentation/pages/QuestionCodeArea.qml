pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Morvane

// The code side of a question: on phones the language and run row (unless
// the shell panel shows it above its bar) and the symbol toolbar; the
// editor; the output box, 180 pixels high.
ColumnLayout {
    id: root

    required property QuestionPageContext page
    // The shell panel places the run row above its connection bar.
    property bool showsRunRow: root.page.mobile

    // Room above an on-screen keyboard, eased in and out.
    property real keyboardGap: QuestionPageRules.keyboardHeight > 0 ? 8 : 0
    Behavior on keyboardGap {
        NumberAnimation {
            duration: 150
        }
    }

    spacing: 0

    QuestionRunRow {
        page: root.page
        visible: root.showsRunRow
        Layout.fillWidth: true
        Layout.leftMargin: 8
        Layout.rightMargin: 8
    }

    SymbolToolbar {
        objectName: "symbolToolbar"
        visible: root.page.mobile
        Layout.fillWidth: true
        Layout.preferredHeight: 44
        onSymbolPressed: symbol => editor.insertText(symbol)
    }

    CodeEditor {
        id: editor
        objectName: "codeEditor"
        controller: root.page.codeController
        fontSize: PreferenceProviders.editorFontSizeProvider.size
        darkTheme: AppTheme.isDark
        backgroundColor: AppTheme.editorBackground
        textColor: AppTheme.editorText
        selectionColor: AppTheme.editorSelection
        selectedTextColor: AppTheme.editorSelectedText
        lineNumberColor: AppTheme.editorLineNumber
        focus: true
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.bottomMargin: root.keyboardGap
        onRunRequested: root.page.pageState.performIntent(QuestionDetailPageState.RunIntent)
        onSubmitRequested: root.page.pageState.performIntent(QuestionDetailPageState.SubmitIntent)
    }

    OutputSection {
        view: root.page.pageState.runView
        runInputText: root.page.pageState.runInputText
        mobile: root.page.mobile
        Layout.fillWidth: true
        Layout.preferredHeight: 180
        onRunInputEdited: text => root.page.pageState.runInputText = text
        onClearRequested: root.page.pageState.resetRun()
        onSubmitOutputRequested: root.page.submitRunOutputAsAnswer()
    }
}
