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
        objectName: "sampleHeading"
        text: root.heading
        textFormat: Text.PlainText
        font.family: AppTheme.fontFamily
        font.pixelSize: 14
        font.weight: Font.Bold
        color: AppTheme.foreground
    }

    Rectangle {
        width: root.width
        height: sampleText.implicitHeight + 24
        radius: 8
        color: AppTheme.sampleFill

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
