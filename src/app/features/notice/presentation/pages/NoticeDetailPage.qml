pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// "/notices/:id": the notice's title and its HTML exactly as sent; opening
// it does not mark it read.
HtmlDetailScaffold {
    id: root
    objectName: "noticeDetailPage"

    required property double id
    readonly property alias pageState: pageState

    title: "通知详情"
    loading: pageState.kind === LoadKind.Loading
    found: pageState.kind === LoadKind.Loaded
    heading: pageState.title
    html: pageState.content
    hasContent: pageState.hasContent
    notFoundText: "未找到通知"
    emptyText: "无内容"
    onLinkActivated: link => pageState.openLink(link)

    NoticeDetailPageState {
        id: pageState
        itemId: root.id
    }
}
