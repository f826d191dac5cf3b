pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// Tablets and desktops: the question beside the working side, 4 : 6, or
// 3 : 7 in the shell workspace, with a 1-pixel divider; both top-aligned.
Item {
    id: root

    required property QuestionPageContext page
    readonly property bool workspace: root.page.pageState.variant === QuestionPageVariant.Shell
    readonly property real questionShare: root.workspace ? 0.3 : 0.4

    objectName: root.workspace ? "workspaceLayout" : "splitLayout"

    QuestionStatement {
        id: questionSide
        objectName: "questionSide"
        page: root.page
        width: Math.round((root.width - 1) * root.questionShare)
        height: root.height
    }
    Rectangle {
        objectName: "layoutDivider"
        x: questionSide.width
        width: 1
        height: root.height
        color: AppTheme.divider
    }
    QuestionEditorSide {
        objectName: "editorSide"
        page: root.page
        x: questionSide.width + 1
        width: root.width - x
        height: root.height
    }
}
