pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The question and its working side, one of each for every width: phones
// show them under the tabs "题目" and "代码"; tablets and desktops side by
// side, 4 : 6, or 3 : 7 in the shell workspace, with a 1-pixel divider, both
// top-aligned. A change of width class only moves them, so the SSH session,
// the editor and both scroll positions stay as they were.
Item {
    id: root

    required property QuestionPageContext page
    readonly property bool tabs: root.page.mobile
    readonly property bool workspace: root.page.pageState.variant === QuestionPageVariant.Shell
    readonly property real questionShare: root.workspace ? 0.3 : 0.4
    readonly property real questionWidth: root.tabs ? root.width : Math.round((root.width - 1) * root.questionShare)

    objectName: root.tabs ? "tabLayout" : root.workspace ? "workspaceLayout" : "splitLayout"

    TabBar {
        id: tabBar
        objectName: "questionTabs"
        visible: root.tabs
        width: root.width
        height: root.tabs ? implicitHeight : 0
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

    QuestionStatement {
        id: questionSide
        objectName: root.tabs ? "questionTab" : "questionSide"
        page: root.page
        visible: !root.tabs || root.page.tabIndex === 0
        y: tabBar.height
        width: root.questionWidth
        height: root.height - y
    }
    Rectangle {
        objectName: "layoutDivider"
        visible: !root.tabs
        x: root.questionWidth
        width: 1
        height: root.height
        color: AppTheme.divider
    }
    QuestionEditorSide {
        objectName: root.tabs ? "codeTab" : "editorSide"
        page: root.page
        visible: !root.tabs || root.page.tabIndex === 1
        x: root.tabs ? 0 : root.questionWidth + 1
        y: tabBar.height
        width: root.width - x
        height: root.height - y
    }
}
