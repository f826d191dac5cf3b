pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// The header's middle on tablets and desktops: the difficulty pill, the
// language menu and the run button, 8 pixels apart.
Row {
    id: root

    required property QuestionPageContext page

    objectName: "wideHeaderActions"
    spacing: 8
    height: 48

    DifficultyBadge {
        objectName: "headerDifficultyBadge"
        anchors.verticalCenter: parent.verticalCenter
        label: "挑战指数:"
        stars: root.page.pageState.difficultyStars
        pill: true
    }
    LanguageMenu {
        objectName: "headerLanguageMenu"
        anchors.verticalCenter: parent.verticalCenter
        width: implicitWidth
        height: 40
        controller: root.page.codeController
        loading: root.page.languagesLoading
        failed: root.page.languagesFailed
        languages: root.page.languages
    }
    RunButton {
        anchors.verticalCenter: parent.verticalCenter
        busy: root.page.runBusy
        onClicked: root.page.run()
    }
}
