pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// Shown while the session is being established and while a sign-out runs.
Page {
    id: root
    objectName: "splashPage"

    background: Rectangle {
        color: AppTheme.pageBackground
    }

    LoadingIndicator {
        objectName: "splashSpinner"
        anchors.centerIn: parent
    }
}
