pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// The answer box under the question: a multi-line answer, inside a set the
// previous and next question, and "提交答案". Everything waits while a run
// or judgement is on its way.
Rectangle {
    id: root

    required property string answerText
    property bool busy: false
    // Inside a question set: the neighbour buttons show.
    property bool hasQset: false
    property bool canGoPrevious: false
    property bool canGoNext: false

    signal answerEdited(string text)
    signal submitRequested()
    signal previousRequested()
    signal nextRequested()

    objectName: "answerSubmitSection"
    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: AppTheme.surface
    border.width: 1
    // The box is the field's frame: it turns blue while the answer is typed.
    border.color: answerField.activeFocus ? AppTheme.primaryBlue : AppTheme.outline

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        ScrollView {
            Layout.fillWidth: true
            // Three to six lines high.
            Layout.preferredHeight: Math.max(3, Math.min(6, answerField.lineCount)) * answerMetrics.height
                                    + answerField.topPadding + answerField.bottomPadding

            TextArea {
                id: answerField
                objectName: "answerField"
                text: root.answerText
                enabled: !root.busy
                placeholderText: "请输入答案（支持多行）"
                wrapMode: TextEdit.Wrap
                font: AppTheme.bodyMedium
                selectByMouse: true
                leftPadding: 4
                rightPadding: 4
                background: Item {}
                onTextChanged: {
                    if (answerField.text !== root.answerText)
                        root.answerEdited(answerField.text)
                }
            }
        }

        FontMetrics {
            id: answerMetrics
            font: AppTheme.bodyMedium
        }

        // The neighbour buttons and "提交答案" share a row while both fit;
        // a narrow box puts the submit button on a row of its own.
        GridLayout {
            id: actions
            Layout.fillWidth: true
            columns: actions.width >= navigationRow.implicitWidth + submitButton.implicitWidth + columnSpacing ? 2 : 1
            columnSpacing: 8
            rowSpacing: 8

            Row {
                id: navigationRow
                objectName: "questionNavigation"
                // Stays in the grid without a set, empty, to keep the submit button right.
                Layout.fillWidth: true
                spacing: 8

                NavigationButton {
                    objectName: "previousQuestionButton"
                    glyph: "\ue5c4" // arrow_back
                    tip: "上一题"
                    enabled: root.canGoPrevious
                    onClicked: root.previousRequested()
                }
                NavigationButton {
                    objectName: "nextQuestionButton"
                    glyph: "\ue5c8" // arrow_forward
                    tip: "下一题"
                    enabled: root.canGoNext
                    onClicked: root.nextRequested()
                }
            }

            Button {
                id: submitButton
                objectName: "submitAnswerButton"
                Layout.alignment: Qt.AlignRight
                text: "提交答案"
                enabled: !root.busy
                font: AppTheme.labelLarge
                leftPadding: 16
                rightPadding: 18
                onClicked: root.submitRequested()

                contentItem: Row {
                    spacing: 6
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        icon: "\ue2c6" // file_upload
                        size: 18
                        color: AppTheme.onColor
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: submitButton.text
                        textFormat: Text.PlainText
                        font: submitButton.font
                        color: AppTheme.onColor
                    }
                }
                background: Rectangle {
                    implicitHeight: 38
                    radius: 10
                    color: !submitButton.enabled ? AppTheme.primaryDisabled : submitButton.down ? AppTheme.primaryPressed : AppTheme.primaryBlue
                }
            }
        }
    }

    // A small outlined icon button with a tooltip.
    component NavigationButton: ToolButton {
        id: navigationButton

        property string glyph
        property string tip

        visible: root.hasQset
        implicitWidth: 36
        implicitHeight: 36
        PlainToolTip {
            visible: navigationButton.hovered
            text: navigationButton.tip
        }

        contentItem: AppIcon {
            icon: navigationButton.glyph
            size: 18
            color: navigationButton.enabled ? AppTheme.primaryBlue : AppTheme.hint
        }
        background: Rectangle {
            radius: 8
            color: navigationButton.down ? Qt.alpha(AppTheme.primaryBlue, 0.12) : "transparent"
            border.width: 1
            border.color: navigationButton.enabled ? Qt.alpha(AppTheme.primaryBlue, 0.5) : AppTheme.divider
        }
    }
}
