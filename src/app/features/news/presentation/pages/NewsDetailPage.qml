pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// "/news/:id": the article's title and its HTML, text selectable, pictures
// loaded on their own, web links opened in the browser.
HtmlDetailScaffold {
    id: root
    objectName: "newsDetailPage"

    required property double id
    readonly property alias pageState: pageState

    title: "文章详情"
    loading: pageState.kind === LoadKind.Loading
    found: pageState.kind === LoadKind.Loaded
    heading: pageState.title
    html: pageState.content
    hasContent: pageState.hasContent
    resolveAddresses: true
    notFoundText: "未找到文章"
    emptyText: "暂无内容"
    onLinkActivated: link => pageState.openLink(link)

    NewsDetailPageState {
        id: pageState
        itemId: root.id
    }
}
