pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// The latest articles in a strip that scrolls sideways.
Column {
    id: list

    // Rows with articleId, title and coverUrl.
    required property HomeListModel articles

    signal seeAll()
    signal articleTapped(double articleId)

    visible: list.articles.count > 0
    spacing: 16

    SectionHeader {
        width: list.width
        title: AppLocalizations.latestArticles
        buttonName: "seeAllArticles"
        onSeeAll: list.seeAll()
    }

    ListView {
        objectName: "articleStrip"
        width: list.width
        height: 180
        orientation: ListView.Horizontal
        spacing: 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: list.articles
        delegate: ArticleCard {
            id: card
            onTapped: list.articleTapped(card.articleId)
        }
    }
}
