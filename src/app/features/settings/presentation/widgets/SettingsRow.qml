pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// One entry of the settings list: a title, an optional subtitle, and what
// stands at its right (a drop-down, a mark, a chevron).
Item {
    id: row

    required property string title
    property string subtitle
    property color titleColor: AppTheme.foreground
    property string leadingIcon
    property color leadingColor: AppTheme.foregroundMuted
    property bool chevron: false
    // Whether a tap anywhere on the row means something.
    property bool tappable: chevron
    default property alias trailing: trailingHost.data

    signal clicked

    Layout.fillWidth: true
    implicitHeight: Math.max(56, content.implicitHeight + 20)

    Rectangle {
        anchors.fill: parent
        radius: AppRadius.medium
        color: tap.pressed ? Qt.alpha(AppTheme.foreground, 0.08)
                           : hover.hovered && row.tappable ? Qt.alpha(AppTheme.foreground, 0.04)
                                                           : Qt.alpha(AppTheme.foreground, 0)
    }

    HoverHandler {
        id: hover
        cursorShape: row.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    TapHandler {
        id: tap
        onTapped: row.clicked()
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 12

        AppIcon {
            visible: row.leadingIcon !== ""
            icon: row.leadingIcon
            color: row.leadingColor
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                font: AppTheme.bodyLarge
                color: row.titleColor
                elide: Text.ElideRight
            }

            Label {
                objectName: row.objectName + "Subtitle"
                Layout.fillWidth: true
                visible: text !== ""
                text: row.subtitle
                textFormat: Text.PlainText
                font: AppTheme.bodySmall
                color: AppTheme.foregroundMuted
                wrapMode: Text.Wrap
            }
        }

        Row {
            id: trailingHost
            Layout.alignment: Qt.AlignVCenter
            spacing: 4
        }

        AppIcon {
            visible: row.chevron
            icon: MaterialIcons.chevronRight
        }
    }
}
