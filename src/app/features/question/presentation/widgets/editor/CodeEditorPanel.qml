pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Morvane

// The editor panel of the classic and AI-workspace question pages: on phones
// a row with the language menu and the run button, then the symbol toolbar;
// then the editor; then the output box, 180 pixels high.
ColumnLayout {
    id: root

    required property CodeEditorController controller
    property real fontSize: 14
    property bool mobile: false
    property bool languagesLoading: false
    property bool languagesFailed: false
    property var languages: []
    // Placed by the page: the run button (mobile row) and the output box.
    property Component runButton: null
    property Component outputBox: null
    readonly property CodeEditor editor: editor

    signal runRequested()
    signal submitRequested()

    // Room above an on-screen keyboard, eased in and out.
    property real keyboardGap: QuestionPageRules.keyboardHeight > 0 ? 8 : 0
    Behavior on keyboardGap {
        NumberAnimation {
            duration: 150
        }
    }

    spacing: 0

    RowLayout {
        objectName: "editorMobileRow"
        visible: root.mobile
        Layout.fillWidth: true
        Layout.leftMargin: 8
        Layout.rightMargin: 8
        spacing: 8

        LanguageMenu {
            controller: root.controller
            mobile: true
            loading: root.languagesLoading
            failed: root.languagesFailed
            languages: root.languages
        }
        Item {
            Layout.fillWidth: true
        }
        Loader {
            sourceComponent: root.runButton
        }
    }

    SymbolToolbar {
        objectName: "symbolToolbar"
        visible: root.mobile
        Layout.fillWidth: true
        Layout.preferredHeight: 44
        onSymbolPressed: symbol => editor.insertText(symbol)
    }

    CodeEditor {
        id: editor
        objectName: "codeEditor"
        controller: root.controller
        fontSize: root.fontSize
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
        onRunRequested: root.runRequested()
        onSubmitRequested: root.submitRequested()
    }

    Loader {
        objectName: "outputBoxLoader"
        active: root.outputBox !== null
        visible: active
        sourceComponent: root.outputBox
        Layout.fillWidth: true
        Layout.preferredHeight: 180
    }
}
