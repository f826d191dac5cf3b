pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// Loads a panel of the question page from the app's module with the given
// properties, or shows a placeholder while that panel does not exist yet.
Item {
    id: root

    // qrc URL of the panel's QML file.
    property url source
    property var properties: ({})
    property string placeholderText
    readonly property Item item: loader.item
    readonly property bool available: QuestionPageRules.hasComponent(root.source)

    implicitWidth: loader.item ? loader.item.implicitWidth : placeholder.implicitWidth
    implicitHeight: loader.item ? loader.item.implicitHeight : placeholder.implicitHeight

    Loader {
        id: loader
        anchors.fill: parent
    }

    SlotPlaceholder {
        id: placeholder
        objectName: "slotPlaceholder"
        anchors.fill: parent
        visible: !loader.item && root.placeholderText !== ""
        text: root.placeholderText
    }

    Component.onCompleted: {
        if (root.available)
            loader.setSource(root.source, root.properties)
    }
}
