pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// The recommended sets: at most two rows of the width class's columns.
Column {
    id: grid

    // Rows with qsetId, title, thumbnail and visibleScope.
    required property HomeListModel qsets
    required property int columns

    signal seeAll()
    signal qsetTapped(double qsetId)

    readonly property real cardWidth: Math.floor((grid.width - (grid.columns - 1) * 16) / grid.columns)

    visible: grid.qsets.count > 0
    spacing: 16

    SectionHeader {
        width: grid.width
        title: AppLocalizations.recommendedQSets
        buttonName: "seeAllQsets"
        onSeeAll: grid.seeAll()
    }

    Item {
        width: grid.width
        height: cards.height

        // The cards' pictures, drawn beneath all the cards rather than each
        // inside its own: the scene graph then draws every shade in one
        // batch, where a picture between two cards parts them into a batch
        // per card (under software rendering 20 to 50 KB a batch).
        Item {
            id: pictures
            anchors.fill: parent
        }

        Flow {
            id: cards
            objectName: "qsetCards"
            width: grid.width
            spacing: 16

            Repeater {
                model: grid.qsets
                delegate: QSetCard {
                    id: card
                    shown: card.index < 2 * grid.columns
                    width: grid.cardWidth
                    height: grid.cardWidth * 1.1
                    pictureLayer: pictures
                    onTapped: grid.qsetTapped(card.qsetId)
                }
            }
        }
    }
}
