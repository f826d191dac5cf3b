pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// An order's status in a rounded label, tinted by its state: 0 open,
// 1 paid, 2 ended.
Rectangle {
    id: pill

    property string text
    property int orderState: 0

    readonly property color tint: pill.orderState === 2 ? AppTheme.idleGrey
                                : pill.orderState === 1 ? AppTheme.successGreen : AppTheme.warningOrange

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 8
    radius: height / 2
    color: Qt.alpha(pill.tint, 0.16)

    Label {
        id: label
        objectName: "statusPillText"
        anchors.centerIn: parent
        text: pill.text
        textFormat: Text.PlainText
        font: AppTheme.labelMedium
        color: pill.tint
    }
}
