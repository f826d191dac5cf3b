pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// The working side of a question: the code area, or for a shell question
// the SSH panel with the code area in its first tab. A focus scope of its
// own: the editor and the terminal take the keys only when clicked.
FocusScope {
    id: root

    required property QuestionPageContext page
    readonly property bool shell: root.page.pageState.variant === QuestionPageVariant.Shell

    // Repeaters stand in for Loaders: in Qt 6.4 a Loader cannot create a
    // component of a bound file.
    Repeater {
        model: root.shell ? 0 : 1

        QuestionCodeArea {
            anchors.fill: parent
            page: root.page
        }
    }

    Repeater {
        model: root.shell ? 1 : 0

        ShellTerminalPanel {
            objectName: "shellPanel"
            anchors.fill: parent

            // On phones the run row sits above the connection bar, for both tabs.
            topRow: QuestionRunRow {
                page: root.page
                visible: root.page.mobile
                x: 16
                width: parent.width - 32
                height: visible ? implicitHeight : 0
            }
            codeTab: QuestionCodeArea {
                page: root.page
                showsRunRow: false
                anchors.fill: parent
            }
        }
    }
}
