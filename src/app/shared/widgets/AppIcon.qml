import QtQuick
import Morvane

// One glyph of the Material icon font.
Text {
    // A code point from `MaterialIcons`.
    property string icon
    property real size: 24
    // The outlined shape of the same code point (unselected destinations).
    property bool outlined: false

    text: icon
    textFormat: Text.PlainText
    color: AppTheme.foregroundMuted
    font.family: outlined ? AppTheme.outlinedIconFontFamily : AppTheme.iconFontFamily
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: size
    height: size
}
