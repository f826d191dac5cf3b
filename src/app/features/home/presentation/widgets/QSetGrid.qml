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
    signal qsetTapped(int qsetId)

    readonly property real cardWidth: Math.floor((grid.width - (grid.columns - 1) * 16) / grid.columns)

    visible: grid.qsets.count > 0
    spacing: 16

    SectionHeader {
        width: grid.width
        title: "推荐题集"
        buttonName: "seeAllQsets"
        onSeeAll: grid.seeAll()
    }

    Flow {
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
                onTapped: grid.qsetTapped(card.qsetId)
            }
        }
    }
}
