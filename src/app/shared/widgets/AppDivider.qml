import QtQuick
import Morvane

// A 1-px line; horizontal unless `vertical`.
Rectangle {
    property bool vertical: false

    implicitWidth: vertical ? 1 : 0
    implicitHeight: vertical ? 0 : 1
    color: AppTheme.divider
}
