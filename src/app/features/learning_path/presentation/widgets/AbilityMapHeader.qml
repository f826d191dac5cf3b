pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The map's header: the path (a drop-down when there are several), its
// description, the two progress chips and the hint.
Rectangle {
    id: header

    required property LearningPathNotifier path

    signal pathChosen(string code)

    implicitHeight: column.implicitHeight + 2 * column.y
    height: implicitHeight
    radius: AppRadius.large
    color: AppTheme.card

    component MetricChip: Rectangle {
        id: chip
        required property string label
        required property string value
        required property color tint
        required property color textColor
        width: chipRow.implicitWidth + 24
        height: 32
        radius: 16
        color: Qt.alpha(chip.tint, AppTheme.isDark ? 0.2 : 0.12)
        Row {
            id: chipRow
            anchors.centerIn: parent
            Label {
                anchors.baseline: valueLabel.baseline
                text: chip.label + ": "
                textFormat: Text.PlainText
                font: AppTheme.bodySmall
                color: AppTheme.foregroundMuted
            }
            Label {
                id: valueLabel
                objectName: "chipValue"
                text: chip.value
                textFormat: Text.PlainText
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                font.bold: true
                color: chip.textColor
            }
        }
    }

    Column {
        id: column
        x: 20
        y: 20
        width: header.width - 40
        spacing: 12

        Label {
            text: "能力图谱"
            font.family: AppTheme.titleLarge.family
            font.pixelSize: AppTheme.titleLarge.pixelSize
            font.bold: true
            color: AppTheme.foreground
        }
        Label {
            objectName: "pathName"
            width: parent.width
            visible: header.path.paths.length < 2
            text: header.path.info.name
            textFormat: Text.PlainText
            font: AppTheme.titleMedium
            color: AppTheme.foreground
            wrapMode: Text.Wrap
        }
        PlainComboBox {
            id: pathBox
            objectName: "pathBox"
            visible: header.path.paths.length >= 2
            width: Math.min(parent.width, 320)
            model: header.path.paths
            textRole: "name"
            valueRole: "code"
            currentIndex: header.path.pathIndex
            onActivated: index => header.pathChosen(header.path.paths[index].code)
        }
        Label {
            objectName: "pathDescription"
            width: parent.width
            visible: header.path.info.description !== ""
            text: header.path.info.description
            textFormat: Text.PlainText
            font: AppTheme.bodyMedium
            color: AppTheme.foregroundMuted
            wrapMode: Text.Wrap
        }
        Flow {
            width: parent.width
            spacing: 12
            MetricChip {
                objectName: "progressChip"
                label: "整体进度"
                value: header.path.litNodes + " / " + header.path.totalNodes
                tint: AppTheme.abilityLit
                textColor: AppTheme.abilityLitText
            }
            MetricChip {
                objectName: "percentChip"
                label: "点亮比例"
                value: header.path.progressPercent + "%"
                tint: AppTheme.abilityOpen
                textColor: AppTheme.abilityOpenText
            }
        }
        Label {
            width: parent.width
            text: "鼠标悬停节点可查看对应题表，点击题表后进入该题表学习。"
            font: AppTheme.bodySmall
            color: AppTheme.foregroundMuted
            wrapMode: Text.Wrap
        }
    }
}
