pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// The list of the question page's keyboard shortcuts.
AppDialog {
    id: root

    readonly property var shortcuts: [
        { keys: "F1", description: "打开快捷键帮助" },
        { keys: "Alt + /", description: "打开 AI 助手" },
        { keys: "Alt + Enter", description: "运行代码" },
        { keys: "Alt + Shift + Enter", description: "提交答案" },
        { keys: "Alt + Left", description: "上一题（题表内）" },
        { keys: "Alt + Right", description: "下一题（题表内）" }
    ]

    objectName: "shortcutHelpDialog"
    title: "快捷键"
    width: 320
    font: AppTheme.bodyMedium
    initialFocus: closeButton

    ColumnLayout {
        width: parent.width
        spacing: 10

        Repeater {
            model: root.shortcuts

            RowLayout {
                id: shortcutRow
                required property var modelData
                spacing: 12

                Rectangle {
                    implicitWidth: keyText.implicitWidth + 12
                    implicitHeight: keyText.implicitHeight + 6
                    radius: 4
                    color: AppTheme.sampleFill
                    border.color: AppTheme.outline

                    Text {
                        id: keyText
                        anchors.centerIn: parent
                        text: shortcutRow.modelData.keys
                        textFormat: Text.PlainText
                        font.family: AppTheme.monoFontFamily
                        font.pixelSize: 12
                        color: AppTheme.foreground
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: shortcutRow.modelData.description
                    textFormat: Text.PlainText
                    font: AppTheme.bodyMedium
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    footer: Item {
        implicitHeight: closeButton.implicitHeight + 16

        Button {
            id: closeButton
            objectName: "closeShortcutHelp"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.top: parent.top
            text: "关闭"
            flat: true
            onClicked: root.reject()
        }
    }
}
