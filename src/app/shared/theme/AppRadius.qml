pragma Singleton
import QtQuick

// Corner radii shared by cards and tiles.
QtObject {
    readonly property real large: 16
    readonly property real medium: 12
}
