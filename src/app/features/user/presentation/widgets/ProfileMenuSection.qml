pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// One card of menu rows: icon, title and chevron; a thin divider between
// rows, none after the last. Tab reaches each row; Enter or Space opens it.
Rectangle {
    id: section
    objectName: "menuSection"

    // [{ title, icon, location }]
    required property var items

    signal activated(string location)

    implicitHeight: column.implicitHeight
    radius: AppRadius.medium
    color: AppTheme.card
    border.width: 1
    border.color: AppTheme.divider

    // One row: an icon, the title and a chevron; a thin divider under every
    // row but the last.
    component MenuItem: ItemDelegate {
        id: row
        required property var modelData
        property bool last: false

        objectName: "menuRow_" + row.modelData.location
        height: 56
        leftPadding: 16
        rightPadding: 16
        focusPolicy: Qt.StrongFocus
        Keys.onReturnPressed: row.clicked()
        Keys.onEnterPressed: row.clicked()

        background: Rectangle {
            radius: AppRadius.medium
            color: row.down ? Qt.alpha(AppTheme.primary, 0.12)
                 : row.visualFocus ? Qt.alpha(AppTheme.primary, 0.1)
                 : row.hovered ? Qt.alpha(AppTheme.primary, 0.06) : "transparent"
            border.width: row.visualFocus ? 2 : 0
            border.color: AppTheme.fieldFocusedOutline
        }

        contentItem: RowLayout {
            spacing: 16
            AppIcon {
                icon: row.modelData.icon
                size: 24
                color: AppTheme.primaryBlue
            }
            Label {
                Layout.fillWidth: true
                text: row.modelData.title
                textFormat: Text.PlainText
                font: AppTheme.bodyLarge
                color: AppTheme.foreground
                elide: Text.ElideRight
            }
            AppIcon {
                icon: UserIcons.chevronRight
                size: 20
                color: AppTheme.hint
            }
        }

        Rectangle {
            objectName: "menuDivider"
            visible: !row.last
            x: 56
            width: row.width - 56 - 16
            height: 1
            anchors.bottom: parent.bottom
            color: AppTheme.divider
        }
    }

    Column {
        id: column
        width: parent.width

        Repeater {
            model: section.items

            delegate: MenuItem {
                id: entry
                required property int index
                width: column.width
                last: entry.index === section.items.length - 1
                onClicked: section.activated(entry.modelData.location)
            }
        }
    }
}
