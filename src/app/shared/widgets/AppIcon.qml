import QtQuick
import Morvane

// One glyph of the Material icon font.
Text {
    // A code point from `MaterialIcons`.
    property string icon
    property real size: 24

    text: icon
    color: AppTheme.foregroundMuted
    font.family: AppTheme.iconFontFamily
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: size
    height: size
}
