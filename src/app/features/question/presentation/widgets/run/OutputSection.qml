pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// The console under the code editor: the run input, the run's or verdict's
// badge, "清空", and the output text with "提交为答案" below it.
Rectangle {
    id: root

    required property runPanelView view
    required property string runInputText
    property bool mobile: false

    signal runInputEdited(string text)
    signal clearRequested()
    signal submitOutputRequested()

    function toneColor(tone: int): color {
        switch (tone) {
        case RunTone.Plain:
            return AppTheme.consoleText
        case RunTone.Failure:
            return AppTheme.consoleFailure
        case RunTone.Success:
            return AppTheme.consoleSuccess
        default:
            return AppTheme.consoleMuted
        }
    }

    objectName: "outputSection"
    radius: 10
    color: AppTheme.consoleBackground
    clip: true

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 8

        // Rows, not a RowLayout: a layout inside the column, laid out while
        // the phone's code tab was hidden, kept the run input's phone width
        // once the page widened (Qt 6.4).
        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(inputRow.implicitHeight, statusRow.implicitHeight)

            Row {
                id: inputRow
                height: parent.height
                spacing: 8

                Text {
                    objectName: "outputLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.view.label
                    textFormat: Text.PlainText
                    color: AppTheme.consoleMuted
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 12
                }

                TextField {
                    id: runInput
                    objectName: "runInputField"
                    // 170 on phones, yet never narrower than its hint.
                    width: root.mobile ? Math.max(170, Math.ceil(hintMetrics.advanceWidth) + leftPadding + rightPadding + 2) : 280
                    height: 30
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.runInputText
                    enabled: !root.view.busy
                    placeholderText: "在此输入需要键盘输入的内容"
                    placeholderTextColor: AppTheme.consoleHint
                    color: AppTheme.consoleText
                    font.family: AppTheme.monoFontFamily
                    font.pixelSize: 12
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 4
                    bottomPadding: 4
                    selectByMouse: true
                    onTextChanged: {
                        if (runInput.text !== root.runInputText)
                            root.runInputEdited(runInput.text)
                    }
                    background: Rectangle {
                        radius: 6
                        color: AppTheme.consoleField
                        opacity: runInput.enabled ? 1 : 0.6
                        border.width: runInput.activeFocus ? 1 : 0
                        border.color: AppTheme.consoleAccent
                    }
                }

                TextMetrics {
                    id: hintMetrics
                    font: runInput.font
                    text: runInput.placeholderText
                }

                AppIcon {
                    id: inputInfo
                    objectName: "runInputInfo"
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "\ue88f" // info_outline
                    size: 16
                    color: AppTheme.consoleMuted
                    readonly property string tip: "只支持一次读取输入数据。多次会报错 EOFError: EOF when reading a line"
                    PlainToolTip {
                        visible: infoHover.hovered
                        text: inputInfo.tip
                    }

                    HoverHandler {
                        id: infoHover
                    }
                }
            }

            Row {
                id: statusRow
                anchors.right: parent.right
                height: parent.height
                spacing: 8

                RunBadge {
                    objectName: "runBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.view.hasBadge
                    text: root.view.badgeText
                    tone: root.view.badgeTone
                }

                ToolButton {
                    id: clearButton
                    objectName: "clearOutputButton"
                    visible: !root.view.idle
                    anchors.verticalCenter: parent.verticalCenter
                    implicitHeight: 30
                    text: "清空"
                    font: AppTheme.labelMedium
                    onClicked: root.clearRequested()
                    contentItem: Text {
                        text: clearButton.text
                        textFormat: Text.PlainText
                        font: clearButton.font
                        color: AppTheme.consoleAccent
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }

        Flickable {
            id: outputScroll
            objectName: "outputScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: outputColumn.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: outputColumn
                width: outputScroll.width
                spacing: 8

                TextEdit {
                    objectName: "outputText"
                    width: parent.width
                    text: root.view.text
                    color: root.toneColor(root.view.tone)
                    font.family: AppTheme.monoFontFamily
                    font.pixelSize: 13
                    wrapMode: TextEdit.Wrap
                    readOnly: true
                    selectByMouse: true
                    selectionColor: AppTheme.consoleSelection
                    textFormat: TextEdit.PlainText
                }

                Button {
                    id: submitOutputButton
                    objectName: "submitOutputButton"
                    anchors.right: parent.right
                    visible: root.view.canSubmitOutput
                    text: "提交为答案"
                    font: AppTheme.labelMedium
                    leftPadding: 12
                    rightPadding: 14
                    onClicked: root.submitOutputRequested()
                    contentItem: Row {
                        spacing: 6
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            icon: "\ue86c" // check_circle
                            size: 16
                            color: AppTheme.consoleSuccess
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: submitOutputButton.text
                            textFormat: Text.PlainText
                            font: submitOutputButton.font
                            color: AppTheme.consoleSuccess
                        }
                    }
                    background: Rectangle {
                        implicitHeight: 32
                        radius: 8
                        color: submitOutputButton.down ? Qt.alpha(AppTheme.consoleSuccess, 0.12) : "transparent"
                        border.width: 1
                        border.color: Qt.alpha(AppTheme.consoleSuccess, 0.5)
                    }
                }
            }
        }
    }
}
