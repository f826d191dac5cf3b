pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// A label and 1 to 5 amber stars. The header's badge is a pill; the
// panel's is plain text.
Rectangle {
    id: root

    property string label: "挑战指数："
    property int stars: 1
    property bool pill: false

    implicitWidth: row.implicitWidth + (root.pill ? 20 : 0)
    implicitHeight: Math.max(row.implicitHeight + (root.pill ? 8 : 0), 24)
    radius: height / 2
    color: root.pill ? AppTheme.difficultyPill : "transparent"

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4

        Text {
            objectName: "difficultyLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
            font: AppTheme.labelMedium
            color: AppTheme.foregroundMuted
        }

        Row {
            objectName: "difficultyStars"
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            Repeater {
                model: root.stars

                AppIcon {
                    required property int index
                    icon: "\ue838" // star
                    size: 14
                    color: AppTheme.starAmber
                }
            }
        }
    }
}
