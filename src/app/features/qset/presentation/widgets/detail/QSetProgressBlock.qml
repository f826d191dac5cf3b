pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// A joined set's progress: "学习进度" with "<current> / <total>", a bar and
// the completed percentage.
Column {
    id: block
    objectName: "progressBlock"

    required property string formatted
    required property real percent
    required property int percentInt

    spacing: 8

    Item {
        width: block.width
        height: heading.implicitHeight
        Text {
            id: heading
            text: "学习进度"
            font: AppTheme.titleSmall
            color: AppTheme.foreground
        }
        Text {
            objectName: "progressFormatted"
            anchors.right: parent.right
            anchors.baseline: heading.baseline
            text: block.formatted
            textFormat: Text.PlainText
            font: AppTheme.bodyMedium
            color: AppTheme.foregroundMuted
        }
    }

    Rectangle {
        objectName: "progressBar"
        width: block.width
        height: 8
        radius: 4
        color: Qt.alpha(AppTheme.primary, 0.15)
        Rectangle {
            // The service's percent may stray outside 0 to 100; the bar does not.
            width: parent.width * Math.max(0, Math.min(1, block.percent / 100))
            height: parent.height
            radius: parent.radius
            color: AppTheme.primary
        }
    }

    Text {
        objectName: "progressPercent"
        text: "已完成 " + block.percentInt + "%"
        textFormat: Text.PlainText
        font: AppTheme.bodySmall
        color: AppTheme.foregroundMuted
    }
}
