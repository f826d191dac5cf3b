pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// Phones: the tabs "题目" and "代码" over the question and the working side.
ColumnLayout {
    id: root

    required property QuestionPageContext page

    objectName: "tabLayout"
    spacing: 0

    TabBar {
        objectName: "questionTabs"
        Layout.fillWidth: true
        currentIndex: root.page.tabIndex
        onCurrentIndexChanged: root.page.tabIndex = currentIndex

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
        currentIndex: root.page.tabIndex

        QuestionStatement {
            objectName: "questionTab"
            page: root.page
        }
        QuestionEditorSide {
            objectName: "codeTab"
            page: root.page
        }
    }
}
