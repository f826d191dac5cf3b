pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Morvane

// One card of the set grid: thumbnail, title, description and chips. Its
// height follows its text, so the grid packs cards into columns.
Item {
    id: card

    required property qset qset
    property bool recommended: false

    signal tapped()

    readonly property bool showProgress: card.qset.joined && card.qset.hasProgress
    readonly property string iconFont: "Material Icons"

    implicitHeight: content.implicitHeight + 12

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 12
        color: card.Material.dialogColor
        border.color: Qt.rgba(0, 0, 0, 0.08)
        clip: true
    }

    Column {
        id: content
        width: parent.width
        spacing: 8

        Item {
            id: thumbnailArea
            objectName: "thumbnailArea"
            width: parent.width
            height: 136
            clip: true

            // Shown while there is no picture: no address, loading, or failed.
            Rectangle {
                objectName: "thumbnailPlaceholder"
                // Taller than the area, which clips it: only the top corners round.
                width: parent.width
                height: parent.height + radius
                visible: thumbnail.status !== Image.Ready
                radius: 12
                gradient: Gradient {
                    GradientStop { position: 0; color: "#E3F2FD" }
                    GradientStop { position: 1; color: "#BBDEFB" }
                }
                Text {
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: -parent.radius / 2
                    font.family: card.iconFont
                    font.pixelSize: 40
                    color: "#64B5F6"
                    text: "\ue865" // book
                }
            }

            Image {
                id: thumbnail
                objectName: "thumbnail"
                anchors.fill: parent
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                source: card.qset.thumbnail
                visible: status === Image.Ready
            }

            Rectangle {
                objectName: "priorityPill"
                visible: card.recommended
                x: 8
                y: 8
                radius: height / 2
                height: pillText.implicitHeight + 6
                width: pillText.implicitWidth + 16
                color: "#FF7043"
                Label {
                    id: pillText
                    anchors.centerIn: parent
                    font.pixelSize: 11
                    font.bold: true
                    color: "white"
                    text: "优先推荐"
                }
            }
        }

        Label {
            objectName: "cardTitle"
            x: 12
            width: parent.width - 24
            font.pixelSize: 15
            font.bold: true
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: card.qset.title
        }

        Label {
            objectName: "cardDescription"
            visible: card.qset.description.length > 0
            x: 12
            width: parent.width - 24
            font.pixelSize: 13
            opacity: 0.7
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: card.qset.description
        }

        Flow {
            objectName: "cardChips"
            x: 12
            width: parent.width - 24
            spacing: 6

            QSetChip {
                objectName: "difficultyChip"
                tint: QSetDisplay.difficultyColor(card.qset.difficulty)
                text: QSetDisplay.difficultyLabel(card.qset.difficulty)
            }
            QSetChip {
                objectName: "countChip"
                tint: "#607D8B"
                text: card.qset.questionCount + " 挑战"
            }
            QSetChip {
                objectName: "inviteChip"
                visible: card.qset.needsInviteCode
                tint: "#8D6E63"
                icon: "\ue0da" // vpn_key
                text: "需邀请码"
            }
            QSetChip {
                objectName: "progressChip"
                visible: card.showProgress
                tint: "#1E88E5"
                progress: Math.max(0, Math.min(1, card.qset.progress.percent / 100))
                text: card.qset.progress.percentInt + "%"
            }
        }
    }

    TapHandler {
        onTapped: card.tapped()
    }
}
