pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// "/feedback": a title and a text sent to the service.
MainScaffold {
    id: root
    objectName: "feedbackPage"

    title: "意见反馈"
    selectedIndex: 4

    readonly property alias pageState: pageState

    FeedbackPageState {
        id: pageState
    }

    body: Flickable {
        id: scroller
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: form.implicitHeight + 48
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: form
            x: 24
            y: 24
            width: scroller.width - 48
            spacing: 16

            Label {
                text: "欢迎告诉我们你的建议"
                font: AppTheme.headlineSmall
                color: AppTheme.foreground
            }

            Label {
                text: "反馈标题"
                font: AppTheme.labelLarge
                color: AppTheme.foregroundMuted
            }
            AppTextField {
                id: titleField
                objectName: "titleField"
                Layout.fillWidth: true
                Layout.topMargin: -10
                placeholderText: "请输入反馈的标题"
                text: pageState.title
                onTextChanged: pageState.title = titleField.text
            }

            Label {
                text: "反馈内容"
                font: AppTheme.labelLarge
                color: AppTheme.foregroundMuted
            }
            ScrollView {
                Layout.fillWidth: true
                Layout.topMargin: -10
                Layout.preferredHeight: 6 * 24 + 28

                TextArea {
                    id: contentField
                    objectName: "contentField"
                    topPadding: 14
                    bottomPadding: 14
                    leftPadding: 16
                    rightPadding: 16
                    wrapMode: TextEdit.Wrap
                    placeholderText: "请输入反馈的内容（如果需要回访的话请留下联系方式邮箱，或者手机）"
                    placeholderTextColor: AppTheme.hint
                    font: AppTheme.bodyLarge
                    color: AppTheme.foreground
                    text: pageState.content
                    onTextChanged: pageState.content = contentField.text
                    background: Rectangle {
                        radius: AppRadius.medium
                        color: AppTheme.fieldFill
                        border.width: contentField.activeFocus ? 2 : 1
                        border.color: contentField.activeFocus ? AppTheme.fieldFocusedOutline : AppTheme.fieldOutline
                    }
                }
            }

            AppButton {
                objectName: "submitButton"
                Layout.fillWidth: true
                text: pageState.submitting ? "" : "提交"
                enabled: !pageState.submitting
                onClicked: pageState.submit()

                BusyIndicator {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    visible: pageState.submitting
                    running: visible
                }
            }
        }
    }
}
