pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// A number with its label below.
Item {
    id: stat

    required property string value
    required property string label

    implicitWidth: Math.max(valueText.implicitWidth, labelText.implicitWidth)
    implicitHeight: valueText.implicitHeight + 2 + labelText.implicitHeight

    Label {
        id: valueText
        objectName: "statValue"
        anchors.horizontalCenter: parent.horizontalCenter
        text: stat.value
        textFormat: Text.PlainText
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.headlineMedium.pixelSize
        font.bold: true
        color: AppTheme.foreground
    }
    Label {
        id: labelText
        objectName: "statLabel"
        anchors.top: valueText.bottom
        anchors.topMargin: 2
        width: stat.width
        horizontalAlignment: Text.AlignHCenter
        text: stat.label
        textFormat: Text.PlainText
        font: AppTheme.bodySmall
        color: AppTheme.foregroundMuted
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
