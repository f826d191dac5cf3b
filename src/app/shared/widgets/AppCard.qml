import QtQuick
import QtQuick.Controls
import Morvane

// A flat card with the large radius.
Pane {
    padding: 16
    background: Rectangle {
        radius: AppRadius.large
        color: AppTheme.card
    }
}
