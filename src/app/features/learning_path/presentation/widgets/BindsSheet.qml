pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The bottom sheet of a node's bound sets on phones; one per page.
Drawer {
    id: sheet
    objectName: "bindsSheet"

    property var binds: []
    property var onChosen: null

    function openWith(list: var, chosen: var) {
        sheet.binds = list
        sheet.onChosen = chosen
        sheet.open()
    }

    function choose(qsetId: double) {
        const chosen = sheet.onChosen
        sheet.close()
        if (chosen)
            chosen(qsetId)
    }

    edge: Qt.BottomEdge
    modal: true
    Overlay.modal: Scrim {}
    width: sheet.parent ? sheet.parent.width : 0
    height: Math.min(column.implicitHeight + 24, (sheet.parent ? sheet.parent.height : 0) * 0.8)

    background: Rectangle {
        color: AppTheme.surface
        radius: AppRadius.large
        // Square lower corners.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: AppRadius.large
            color: AppTheme.surface
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: parent.width
            topPadding: 12

            Rectangle {
                objectName: "dragHandle"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 36
                height: 4
                radius: 2
                color: AppTheme.hint
            }
            Item {
                width: 1
                height: 12
            }
            Repeater {
                model: sheet.binds
                delegate: Column {
                    id: row
                    required property var modelData
                    required property int index
                    width: column.width
                    AppDivider {
                        width: parent.width
                        visible: row.index > 0
                    }
                    ItemDelegate {
                        id: tile
                        objectName: "sheetEntry" + row.modelData.questionSetId
                        width: parent.width
                        padding: 16
                        onClicked: sheet.choose(row.modelData.questionSetId)
                        contentItem: Row {
                            spacing: 12
                            Column {
                                width: tile.availableWidth - 34
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 2
                                Label {
                                    width: parent.width
                                    text: row.modelData.title
                                    textFormat: Text.PlainText
                                    font: AppTheme.bodyLarge
                                    color: AppTheme.foreground
                                    elide: Text.ElideRight
                                }
                                Label {
                                    objectName: "requirePercent"
                                    visible: row.modelData.requirePercent >= 1
                                    text: "要求进度 " + row.modelData.requirePercent + "%"
                                    textFormat: Text.PlainText
                                    font: AppTheme.bodySmall
                                    color: AppTheme.foregroundMuted
                                }
                            }
                            AppIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                icon: "\ue5cc" // chevron_right
                                size: 22
                                color: AppTheme.foregroundMuted
                            }
                        }
                    }
                }
            }
        }
    }
}
