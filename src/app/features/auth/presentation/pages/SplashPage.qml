pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// Shown while the session is being established and while a sign-out runs.
Page {
    id: root
    objectName: "splashPage"

    // The window's own colour is the page background: nothing to draw over
    // it in the app's first frame but the spinner.
    background: null

    LoadingIndicator {
        objectName: "splashSpinner"
        anchors.centerIn: parent
    }
}
