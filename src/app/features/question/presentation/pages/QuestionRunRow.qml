pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Morvane

// The phone's row of the code side: the language menu and the run button.
RowLayout {
    id: root

    required property QuestionPageContext page

    objectName: "editorMobileRow"
    spacing: 8

    LanguageMenu {
        controller: root.page.codeController
        mobile: true
        loading: root.page.languagesLoading
        failed: root.page.languagesFailed
        languages: root.page.languages
    }
    Item {
        Layout.fillWidth: true
    }
    RunButton {
        busy: root.page.runBusy
        onClicked: root.page.run()
    }
}
