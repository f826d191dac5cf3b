import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Morvane

// The centred busy spinner.
Item {
    implicitWidth: spinner.implicitWidth
    implicitHeight: spinner.implicitHeight

    BusyIndicator {
        id: spinner
        objectName: "loadingSpinner"
        anchors.centerIn: parent
        running: parent.visible
        Material.accent: AppTheme.primaryBlue
    }
}
