pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The statement of a question: badges, the HTML content and the samples,
// scrolling above the answer box.
Item {
    id: root

    required property question question
    property bool mobile: false
    property bool showStyleBadge: false
    property int stars: 1
    // The answer box of the run panel, placed under the scrolling statement.
    property alias answerBox: answerArea.data

    readonly property string styleText: QuestionPageRules.styleBadgeText(root.question.style)
    readonly property bool hasBadges: root.mobile || (root.showStyleBadge && root.styleText !== "")
                                      || root.question.tags.length > 0
    // Room for an on-screen keyboard under the answer box.
    property real keyboardInset: QuestionPageRules.keyboardHeight
    Behavior on keyboardInset {
        NumberAnimation {
            duration: 150
        }
    }

    Flickable {
        id: flick
        objectName: "questionScroll"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: answerArea.top
        contentHeight: column.height + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: 24
            y: 24
            width: flick.width - 48
            spacing: 16

            Flow {
                id: badges
                objectName: "questionBadges"
                width: parent.width
                spacing: 8
                visible: root.hasBadges
                bottomPadding: 8 // with the column's spacing: 24 below

                DifficultyBadge {
                    objectName: "panelDifficultyBadge"
                    visible: root.mobile
                    label: "挑战指数："
                    stars: root.stars
                }
                StyleBadge {
                    objectName: "panelStyleBadge"
                    visible: root.showStyleBadge && badgeText !== ""
                    style: root.question.style
                }
                Repeater {
                    model: root.question.tags

                    Rectangle {
                        id: chip
                        required property string modelData
                        implicitWidth: chipText.implicitWidth + 16
                        implicitHeight: chipText.implicitHeight + 8
                        radius: 6
                        color: AppTheme.tagFill

                        Text {
                            id: chipText
                            anchors.centerIn: parent
                            text: chip.modelData
                            textFormat: Text.PlainText
                            color: AppTheme.foregroundMuted
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 12
                        }
                    }
                }
            }

            QuestionHtmlText {
                objectName: "questionContent"
                width: parent.width
                html: root.question.content
                lineHeightFactor: 1.6
            }

            SampleBox {
                objectName: "sampleInput"
                width: parent.width
                visible: root.question.inputData !== ""
                heading: "示例输入"
                sample: root.question.inputData
            }

            SampleBox {
                objectName: "sampleOutput"
                width: parent.width
                visible: root.question.outputData !== ""
                heading: "示例输出"
                sample: root.question.outputData
            }
        }
    }

    Item {
        id: answerArea
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.bottomMargin: 24 + root.keyboardInset
        height: answerArea.childrenRect.height
    }
}
