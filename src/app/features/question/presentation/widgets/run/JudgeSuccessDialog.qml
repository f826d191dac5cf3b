pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Morvane

// "回答正确" over a firework: the service's message, the points earned and
// where to go next. A tap outside or Escape closes it too.
Popup {
    id: root

    property string message
    property string pointsLine
    property bool completedSet: false
    // Inside a question set: "下一题" or, once the set is done, "返回题集".
    property bool hasQset: false
    property bool isGoingToNextQuestion: false
    // Each opening plays the firework once more.
    property int celebrations: 0

    signal nextQuestionRequested()
    signal backToSetRequested()

    // Opens with the verdict's texts and starts the firework.
    function show(message: string, pointsLine: string, completedSet: bool) {
        root.message = message
        root.pointsLine = pointsLine
        root.completedSet = completedSet
        root.open()
        root.celebrations += 1
    }

    objectName: "judgeSuccessDialog"
    modal: true
    Overlay.modal: Scrim {}
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    // On the button that only closes it: a stray Enter or Space leaves the
    // question as it is.
    onAboutToShow: continueButton.forceActiveFocus(Qt.TabFocusReason)
    anchors.centerIn: Overlay.overlay
    width: Math.min(420, (root.parent ? root.parent.width : 420) - 32)
    padding: 24
    font: AppTheme.bodyMedium

    background: Rectangle {
        radius: 16
        color: AppTheme.surface
        clip: true

        FireworksCelebration {
            objectName: "fireworks"
            anchors.fill: parent
            plays: root.celebrations
        }
    }

    ColumnLayout {
        width: root.availableWidth
        spacing: 14

        RowLayout {
            spacing: 10

            AppIcon {
                icon: "\uea65" // celebration
                size: 30
                color: AppTheme.successGreen
            }
            Text {
                objectName: "judgeSuccessTitle"
                text: "回答正确"
                font.family: AppTheme.fontFamily
                font.pixelSize: 20
                font.weight: Font.Bold
                color: AppTheme.foreground
            }
        }

        Text {
            objectName: "judgeSuccessMessage"
            Layout.fillWidth: true
            visible: root.message !== ""
            text: root.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppTheme.bodyMedium
            color: AppTheme.foreground
        }

        Text {
            objectName: "judgeSuccessPoints"
            Layout.fillWidth: true
            visible: root.pointsLine !== ""
            text: root.pointsLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: AppTheme.fontFamily
            font.pixelSize: 15
            font.weight: Font.Bold
            color: AppTheme.pointsText
        }

        Flow {
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 8

            Button {
                objectName: "dialogNextQuestionButton"
                visible: root.hasQset && !root.completedSet
                enabled: !root.isGoingToNextQuestion
                highlighted: true
                Material.accent: AppTheme.successGreen
                implicitWidth: 56
                ToolTip.visible: hovered
                ToolTip.text: "下一题"
                onClicked: {
                    root.close()
                    root.nextQuestionRequested()
                }
                contentItem: Item {
                    implicitWidth: 24
                    implicitHeight: 24
                    AppIcon {
                        anchors.centerIn: parent
                        visible: !root.isGoingToNextQuestion
                        icon: "\ue5c8" // arrow_forward
                        size: 22
                        color: AppTheme.onColor
                    }
                    BusyIndicator {
                        anchors.centerIn: parent
                        visible: root.isGoingToNextQuestion
                        running: visible
                        width: 16
                        height: 16
                        padding: 0
                        Material.accent: AppTheme.onColor
                    }
                }
            }

            OutlinedButton {
                objectName: "dialogBackToSetButton"
                visible: root.hasQset && root.completedSet
                text: "返回题集"
                onClicked: {
                    root.close()
                    root.backToSetRequested()
                }
            }

            Button {
                id: continueButton
                objectName: "dialogContinueButton"
                flat: true
                text: "继续做题"
                font: AppTheme.labelLarge
                onClicked: root.close()
            }
        }
    }

    // "返回题集": green outline, a check before the text.
    component OutlinedButton: Button {
        id: button

        font: AppTheme.labelLarge
        contentItem: Row {
            spacing: 6
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                icon: "\ue86c" // check_circle
                size: 18
                color: AppTheme.successGreen
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                font: button.font
                color: AppTheme.successGreen
            }
        }
        background: Rectangle {
            implicitHeight: 40
            radius: 10
            color: button.down ? Qt.alpha(AppTheme.successGreen, 0.12) : "transparent"
            border.width: 1
            border.color: AppTheme.successGreen
        }
    }
}
