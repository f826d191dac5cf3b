pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Morvane

// The question page's title inside a set: "<set> · <question>" with a
// chevron (a spinner while resuming), the set's progress bar under it and
// the counts as a tooltip; a tap resumes the set where the learner stopped.
// Without the set's header data it is the page's plain title.
Item {
    id: block

    required property QsetNavigator navigator
    // The question's title, empty until it has loaded.
    property string questionTitle
    // Shown outside a set, or until the set has loaded.
    property string fallbackTitle
    property bool mobile: false
    readonly property int barWidth: block.mobile ? 150 : 220

    // The navigator may go first when the page closes.
    readonly property bool showsSet: block.navigator !== null && block.navigator.hasHeader
    readonly property bool resuming: block.navigator !== null && block.navigator.isResumingQset
    readonly property real fraction: block.showsSet ? block.navigator.header.fraction : 0
    readonly property string firstLine: {
        if (!block.showsSet)
            return ""
        // Read here so the line follows every change of the header.
        const setTitle = block.navigator.header.title
        return setTitle.length > 0 ? block.navigator.appBarTitle(block.questionTitle) : ""
    }
    // Touch has no hover: a long press shows the counts for a while.
    property bool pressedLong: false
    readonly property bool tooltipShown: block.showsSet && (hover.hovered || block.pressedLong)

    function resume() {
        if (!block.showsSet || block.resuming)
            return
        block.navigator.jumpToQsetResumeQuestion(block.navigator.header.qsetId)
    }

    // Its natural width, which the header cuts to the room it has.
    implicitWidth: block.showsSet ? Math.max(titleText.implicitWidth + 22, block.barWidth) : plainTitle.implicitWidth
    implicitHeight: block.showsSet ? setColumn.implicitHeight : plainTitle.implicitHeight

    Label {
        id: plainTitle
        objectName: "qsetPlainTitle"
        anchors.fill: parent
        visible: !block.showsSet
        text: block.fallbackTitle
        textFormat: Text.PlainText
        clip: true
        font: AppTheme.titleLarge
        color: AppTheme.topBarForeground
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    Column {
        id: setColumn
        objectName: "qsetTitleBlock"
        visible: block.showsSet
        width: Math.min(implicitWidth, block.width)
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        PlainToolTip {
            visible: block.tooltipShown
            text: block.showsSet ? block.navigator.progressTooltip : ""
            delay: block.pressedLong ? 0 : 300
        }

        Row {
            spacing: 4
            width: Math.min(implicitWidth, block.width)

            Label {
                id: titleText
                objectName: "qsetTitleText"
                width: Math.max(0, Math.min(implicitWidth, block.width - 22))
                anchors.verticalCenter: parent.verticalCenter
                text: block.firstLine
                textFormat: Text.PlainText
                clip: true
                font.family: AppTheme.fontFamily
                font.pixelSize: 16
                font.weight: Font.Bold
                color: AppTheme.topBarForeground
                elide: Text.ElideRight
                maximumLineCount: 1
            }

            Item {
                width: 18
                height: 18
                anchors.verticalCenter: parent.verticalCenter

                BusyIndicator {
                    objectName: "qsetResumeSpinner"
                    anchors.centerIn: parent
                    width: 14
                    height: 14
                    padding: 0
                    visible: block.resuming
                    running: visible
                    Material.accent: AppTheme.primaryBlue
                }
                AppIcon {
                    objectName: "qsetResumeChevron"
                    anchors.centerIn: parent
                    visible: !block.resuming
                    icon: "\ue5cc" // chevron_right
                    size: 18
                }
            }
        }

        Rectangle {
            objectName: "qsetProgressBar"
            readonly property real value: block.fraction
            width: Math.min(block.barWidth, block.width)
            height: 4
            radius: 2
            color: AppTheme.divider

            Rectangle {
                objectName: "qsetProgressFill"
                width: parent.width * parent.value
                height: parent.height
                radius: 2
                color: AppTheme.primaryBlue
            }
        }

        HoverHandler {
            id: hover
            enabled: block.showsSet
        }
        TapHandler {
            objectName: "qsetTitleTap"
            enabled: block.showsSet
            onTapped: block.resume()
            onLongPressed: {
                block.pressedLong = true
                longPressTimer.restart()
            }
        }
        Timer {
            id: longPressTimer
            interval: 3000
            onTriggered: block.pressedLong = false
        }
    }
}
