pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// "/notices": the learner's latest notices, unread ones in bold. A tap
// marks the notice read, then opens it; a pull loads the list again.
MainScaffold {
    id: root
    objectName: "noticeListPage"

    title: "通知"
    selectedIndex: 0

    readonly property NoticeNotifier notices: NoticeProviders.noticeProvider
    readonly property AppRouter activeRouter: root.navigator()
    readonly property bool isTopPage: root.StackView.view ? root.StackView.status === StackView.Active : root.visible
    readonly property alias pageState: pageState

    NoticeListPageState {
        id: pageState
        active: root.isTopPage
        onOpenRequested: location => root.activeRouter.push(location)
    }

    HolderWatch {
        holder: root.notices
        active: root.visible
    }

    titleItem: BackTitle {
        text: root.title
        router: root.activeRouter
    }

    body: Item {
        LoadingIndicator {
            objectName: "noticeLoading"
            anchors.centerIn: parent
            visible: root.notices.kind === LoadKind.Initial || root.notices.kind === LoadKind.Loading
        }

        Column {
            objectName: "noticeError"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: root.notices.kind === LoadKind.Error
            spacing: 12
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                icon: "\ue000" // error
                size: 64
                color: AppTheme.errorRed
            }
            Label {
                objectName: "errorMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: root.notices.message
            }
            Button {
                objectName: "retryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "重试"
                onClicked: root.notices.load()
            }
        }

        ListView {
            id: list
            objectName: "noticeList"
            anchors.fill: parent
            visible: root.notices.kind === LoadKind.Loaded
            clip: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            model: root.notices.model
            ScrollBar.vertical: ScrollBar {}

            // Pulled down past 72 px and let go: load again.
            property bool refreshArmed: false
            onContentYChanged: {
                if (list.contentY < list.originY - 72 && list.dragging)
                    list.refreshArmed = true
            }
            onDraggingChanged: {
                if (!list.dragging && list.refreshArmed) {
                    list.refreshArmed = false
                    root.notices.refresh()
                }
            }

            // Room above the rows for the spinner while a pull reloads: a
            // ListView header of a bound file cannot be built in Qt 6.4.
            topMargin: root.notices.refreshing ? 40 : 0
            LoadingIndicator {
                objectName: "noticeRefreshing"
                x: (list.width - width) / 2
                y: -20 - height / 2
                visible: root.notices.refreshing
                scale: 0.6
            }

            delegate: Column {
                id: row
                required property int index
                required property double noticeId
                required property string title
                required property bool read
                required property string timeText

                width: ListView.view.width

                AppDivider {
                    width: parent.width
                    visible: row.index > 0
                }
                ItemDelegate {
                    id: tile
                    objectName: "noticeTile" + row.noticeId
                    width: parent.width
                    padding: 16
                    onClicked: pageState.open(row.noticeId)
                    contentItem: Row {
                        spacing: 12
                        Column {
                            width: tile.availableWidth - 34
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 4
                            Label {
                                objectName: "noticeTitle"
                                width: parent.width
                                text: ServiceText.isolated(row.title)
                                clip: true
                                textFormat: Text.PlainText
                                font.family: AppTheme.titleMedium.family
                                font.pixelSize: AppTheme.titleMedium.pixelSize
                                font.bold: !row.read
                                color: AppTheme.foreground
                                wrapMode: Text.Wrap
                            }
                            Label {
                                objectName: "noticeTime"
                                visible: row.timeText !== ""
                                text: row.timeText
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
