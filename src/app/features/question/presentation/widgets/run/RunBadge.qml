pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// A small rounded badge of a run or verdict, on a faint fill of its colour.
Rectangle {
    id: root

    property string text
    property int tone: RunTone.Pending
    readonly property color toneColor: root.tone === RunTone.Success ? AppTheme.verdictGreen
                                     : root.tone === RunTone.Failure ? AppTheme.errorRed : AppTheme.warningOrange

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 6
    radius: 6
    color: Qt.alpha(root.toneColor, 0.18)
    border.width: 1
    border.color: Qt.alpha(root.toneColor, 0.45)

    Text {
        id: label
        objectName: "runBadgeText"
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        color: root.toneColor
        font.family: AppTheme.fontFamily
        font.pixelSize: 12
        font.weight: Font.Medium
    }
}
