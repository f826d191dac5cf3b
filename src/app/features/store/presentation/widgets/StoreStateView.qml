pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// An icon over a line or two, with an optional action: the store's empty and
// failure views.
Column {
    id: view

    property string icon
    property string text
    property string detail
    property string actionText

    signal actionTriggered()

    spacing: 10

    AppIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        icon: view.icon
        size: 64
        color: AppTheme.hint
    }
    Label {
        objectName: "stateText"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font: AppTheme.titleMedium
        color: AppTheme.foreground
        text: view.text
    }
    Label {
        width: parent.width
        visible: view.detail !== ""
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font: AppTheme.bodyMedium
        color: AppTheme.foregroundMuted
        text: view.detail
        textFormat: Text.PlainText
    }
    Button {
        id: stateAction
        objectName: "stateAction"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: view.actionText !== ""
        text: view.actionText
        contentItem: PlainButtonLabel { button: stateAction }
        onClicked: view.actionTriggered()
    }
}
