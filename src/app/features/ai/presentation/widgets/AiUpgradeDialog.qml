pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// A dialog that offers the membership page: the quota that ran out, or the
// SVIP-only read-aloud.
AppDialog {
    id: dialog

    property string heading
    property string icon
    property color iconColor: AppTheme.primaryBlue
    property string body
    property string dismissText
    property string upgradeText

    signal upgradeRequested()

    width: Math.min(420, (parent ? parent.width : 420) - 32)
    initialFocus: dismissButton

    header: Row {
        leftPadding: 24
        topPadding: 20
        spacing: 8
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            icon: dialog.icon
            size: 24
            color: dialog.iconColor
        }
        Label {
            objectName: "dialogTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: dialog.heading
            textFormat: Text.PlainText
            font: AppTheme.headlineSmall
            color: AppTheme.foreground
        }
    }

    Label {
        objectName: "dialogBody"
        width: dialog.availableWidth
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: dialog.body
        font: AppTheme.bodyMedium
        color: AppTheme.foreground
    }

    footer: DialogButtons {
        Button {
            id: dismissButton
            objectName: "dismissButton"
            text: dialog.dismissText
            contentItem: PlainButtonLabel { button: dismissButton }
            flat: true
            font: AppTheme.labelLarge
            onClicked: dialog.close()
        }
        Button {
            id: upgradeButton
            objectName: "upgradeButton"
            text: dialog.upgradeText
            contentItem: PlainButtonLabel { button: upgradeButton }
            flat: true
            font: AppTheme.labelLarge
            onClicked: {
                dialog.close()
                dialog.upgradeRequested()
            }
        }
    }
}
