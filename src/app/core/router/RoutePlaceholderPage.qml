pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// Stands in for a route whose page is not built yet.
Page {
    id: root

    required property string routeName
    required property string location

    Label {
        objectName: "placeholderName"
        anchors.centerIn: parent
        font.pixelSize: 20
        textFormat: Text.PlainText
        text: root.routeName
    }
}
