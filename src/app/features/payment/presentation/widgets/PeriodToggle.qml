pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The membership page's period buttons "月度", "季度" and "年度", the year
// one tagged "最优惠"; a period the plans do not offer is greyed out.
Row {
    id: periodToggle
    objectName: "periodToggle"

    // "month", "quarter" or "year".
    property string effectivePeriod
    property var availablePeriods: []

    signal periodChosen(string period)

    spacing: 4
    Repeater {
        model: [{ key: "month", label: "月度" }, { key: "quarter", label: "季度" },
                { key: "year", label: "年度" }]
        delegate: Button {
            id: periodButton
            required property var modelData
            readonly property bool selected: periodToggle.effectivePeriod === periodButton.modelData.key
            objectName: "period_" + periodButton.modelData.key
            height: 40
            enabled: periodToggle.availablePeriods.indexOf(periodButton.modelData.key) >= 0
            text: periodButton.modelData.label
            onClicked: periodToggle.periodChosen(periodButton.modelData.key)
            contentItem: Row {
                spacing: 4
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: periodButton.text
                    textFormat: Text.PlainText
                    font: AppTheme.labelLarge
                    color: !periodButton.enabled ? AppTheme.hint
                         : periodButton.selected ? AppTheme.foregroundOnPrimary : AppTheme.foreground
                }
                Rectangle {
                    visible: periodButton.modelData.key === "year"
                    anchors.verticalCenter: parent.verticalCenter
                    width: childrenRect.width + 8
                    height: childrenRect.height + 2
                    radius: 4
                    color: AppTheme.errorRed
                    Label {
                        x: 4
                        y: 1
                        text: "最优惠"
                        font: AppTheme.labelSmall
                        color: AppTheme.onColor
                    }
                }
            }
            background: Rectangle {
                radius: AppRadius.medium
                color: periodButton.selected ? AppTheme.primary : AppTheme.fieldFill
            }
        }
    }
}
