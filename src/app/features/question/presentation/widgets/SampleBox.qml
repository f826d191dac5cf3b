pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// A heading and a sample in a selectable monospace box.
Column {
    id: root

    property string heading
    property string sample

    spacing: 8

    Text {
        text: root.heading
        font: AppTheme.titleSmall
        color: AppTheme.foreground
    }

    Rectangle {
        width: root.width
        height: sampleText.implicitHeight + 24
        radius: 8
        color: AppTheme.isDark ? "#263238" : "#F5F5F5"

        TextEdit {
            id: sampleText
            objectName: "sampleText"
            x: 12
            y: 12
            width: parent.width - 24
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.WrapAnywhere
            textFormat: TextEdit.PlainText
            text: root.sample
            color: AppTheme.foreground
            font.family: AppTheme.monoFontFamily
            font.pixelSize: 14
        }
    }
}
