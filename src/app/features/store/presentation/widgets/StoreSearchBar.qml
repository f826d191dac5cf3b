pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The catalogue's search field: Enter or the arrow submits the text.
TextField {
    id: field
    objectName: "storeSearchField"

    signal submitted(string text)

    placeholderText: "搜索商品"
    leftPadding: 40
    rightPadding: 44
    selectByMouse: true
    onAccepted: field.submitted(field.text)

    AppIcon {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        icon: "\ue8b6" // search
        size: 20
    }

    ToolButton {
        objectName: "storeSearchButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        font.family: AppTheme.iconFontFamily
        font.pixelSize: 20
        text: "\ue5c8" // arrow_forward
        Accessible.name: "搜索"
        onClicked: field.submitted(field.text)
    }
}
