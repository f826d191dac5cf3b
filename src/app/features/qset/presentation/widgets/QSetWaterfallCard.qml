pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Morvane

// One card of the set grid: thumbnail, title, description and chips. Its
// height follows its text, so the grid packs cards into columns. The
// properties are the roles of the set list's model.
Item {
    id: card

    required property double qsetId
    required property string title
    required property string description
    required property string thumbnail
    required property int difficulty
    required property int questionCount
    required property bool needsInviteCode
    required property bool joined
    required property bool hasProgress
    required property qsetProgress progress
    required property bool recommended

    signal tapped()

    readonly property bool showProgress: card.joined && card.hasProgress

    implicitHeight: content.implicitHeight + 12

    // The frame and the chips' tints are drawn beneath every card of the
    // list rather than inside this one, so that the scene graph draws all
    // frames, all tints, then each kind of text, in a batch each. A shape
    // between two cards' texts parts them into a batch per card, and under
    // software rendering each batch costs 20 to 50 KB.
    function chipTintPosition(chip: Item): point {
        return Qt.point(card.x + chips.x + chip.x, card.y + chips.y + chip.y)
    }

    Rectangle {
        id: frame
        objectName: "cardFrame"
        parent: card.parent
        z: -2
        x: card.x
        y: card.y
        width: card.width
        height: card.height
        visible: card.visible
        radius: 12
        color: AppTheme.card
        border.color: AppTheme.divider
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
            // Clips the placeholder, which is taller than the area. A cropped
            // picture stays inside by itself, and a clip splits the drawing.
            clip: thumbnail.status !== Image.Ready

            // Shown while there is no picture: no address, loading, or failed;
            // a failed picture shows as broken, not as missing. Made only then:
            // a card holds what it shows, and the list holds many cards.
            Repeater {
                model: thumbnail.status !== Image.Ready ? 1 : 0
                delegate: Rectangle {
                    objectName: "thumbnailPlaceholder"
                    // Taller than the area, which clips it: only the top corners round.
                    width: thumbnailArea.width
                    height: thumbnailArea.height + radius
                    radius: 12
                    gradient: Gradient {
                        GradientStop { position: 0; color: AppTheme.picturePlaceholderStart }
                        GradientStop { position: 1; color: AppTheme.picturePlaceholderEnd }
                    }
                    Text {
                        objectName: "thumbnailIcon"
                        anchors.centerIn: parent
                        anchors.verticalCenterOffset: -parent.radius / 2
                        font.family: AppTheme.iconFontFamily
                        font.pixelSize: 40
                        color: AppTheme.picturePlaceholderIcon
                        text: thumbnail.status === Image.Error ? "\ue3ad" : "\ue865" // broken_image, book
                    }
                }
            }

            Image {
                id: thumbnail
                objectName: "thumbnail"
                anchors.fill: parent
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                // Decoded at the size shown, not at the picture's own, and
                // loaded once that size has settled, not once per size on the way.
                sourceSize.width: thumbnailSize.width
                sourceSize.height: thumbnailSize.height
                // Cut to the size shown while decoding, as the home cards are,
                // its top corners rounded as the card's.
                source: thumbnailSize.ready && card.thumbnail !== ""
                        ? "image://cover/" + encodeURIComponent(card.thumbnail) + "/"
                          + Math.round(12 * Screen.devicePixelRatio) + "t" : ""
                visible: status === Image.Ready

                SettledSize {
                    id: thumbnailSize
                    item: thumbnail
                    firstAtOnce: false
                }
            }

            Repeater {
                model: card.recommended ? 1 : 0
                delegate: Rectangle {
                    objectName: "priorityPill"
                    x: 8
                    y: 8
                    radius: height / 2
                    height: pillText.implicitHeight + 6
                    width: pillText.implicitWidth + 16
                    color: AppTheme.recommendedPill
                    Text {
                        id: pillText
                        anchors.centerIn: parent
                        font.pixelSize: 11
                        font.bold: true
                        color: AppTheme.onAccent
                        text: "优先推荐"
                    }
                }
            }
        }

        Text {
            objectName: "cardTitle"
            x: 12
            width: parent.width - 24
            font.pixelSize: 15
            font.bold: true
            color: AppTheme.foreground
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: ServiceText.isolated(card.title)
            clip: true
        }

        Text {
            objectName: "cardDescription"
            visible: card.description.length > 0
            x: 12
            width: parent.width - 24
            font.pixelSize: 13
            color: AppTheme.foregroundMuted
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: card.description
        }

        Flow {
            id: chips
            objectName: "cardChips"
            x: 12
            width: parent.width - 24
            spacing: 6

            QSetChip {
                id: difficultyChip
                objectName: "difficultyChip"
                tint: QSetDisplay.difficultyColor(card.difficulty)
                text: QSetDisplay.difficultyLabel(card.difficulty)
                tintLayer: card.parent
                tintPosition: card.chipTintPosition(difficultyChip)
            }
            QSetChip {
                id: countChip
                objectName: "countChip"
                tint: AppTheme.neutralTint
                text: card.questionCount + " 挑战"
                tintLayer: card.parent
                tintPosition: card.chipTintPosition(countChip)
            }
            // The chips most sets do not have are made only for those that do.
            Repeater {
                model: card.needsInviteCode ? 1 : 0
                delegate: QSetChip {
                    id: inviteChip
                    objectName: "inviteChip"
                    tint: AppTheme.inviteTint
                    icon: "\ue0da" // vpn_key
                    text: "需邀请码"
                    tintLayer: card.parent
                    tintPosition: card.chipTintPosition(inviteChip)
                }
            }
            Repeater {
                model: card.showProgress ? 1 : 0
                delegate: QSetChip {
                    id: progressChip
                    objectName: "progressChip"
                    tint: AppTheme.primary
                    tintLayer: card.parent
                    tintPosition: card.chipTintPosition(progressChip)
                    progress: Math.max(0, Math.min(1, card.progress.percent / 100))
                    text: card.progress.percentInt + "%"
                }
            }
        }
    }

    TapHandler {
        onTapped: card.tapped()
    }
}
