pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// "/badges": every badge of the service, the learner's own in blue.
Item {
    id: root
    objectName: "badgeWallPage"

    // The app's router unless a test gives its own.
    property AppRouter router: null

    readonly property AppRouter activeRouter: root.router ? root.router : RouterProviders.appRouterProvider
    readonly property BadgeWallNotifier wall: BadgeProviders.badgeWallProvider
    readonly property int kind: root.wall.kind

    // 6 columns from 1100, 5 from 800, 4 from 560, else 3.
    function columnsFor(width: real): int {
        return width >= 1100 ? 6 : width >= 800 ? 5 : width >= 560 ? 4 : 3
    }

    HolderWatch {
        holder: root.wall
        active: root.visible
    }

    MainScaffold {
        id: scaffold
        anchors.fill: parent
        router: root.router
        title: "徽章墙"
        selectedIndex: 0
        titleItem: BadgeBackTitle {
            text: scaffold.title
            router: root.activeRouter
        }

        body: Item {
            LoadingIndicator {
                anchors.fill: parent
                visible: root.kind === LoadKind.Initial || root.kind === LoadKind.Loading
            }

            Column {
                objectName: "wallError"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 420)
                visible: root.kind === LoadKind.Error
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
                    text: root.wall.message
                    color: AppTheme.foreground
                }
                AppButton {
                    objectName: "retryButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "重试"
                    onClicked: root.wall.load()
                }
            }

            Item {
                id: wallArea
                anchors.fill: parent
                anchors.margins: 16
                visible: root.kind === LoadKind.Loaded

                Label {
                    id: heading
                    objectName: "wallHeading"
                    text: "已获得 " + root.wall.owned + "/" + root.wall.total + " 枚徽章"
                    textFormat: Text.PlainText
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.titleMedium.pixelSize
                    font.bold: true
                    color: AppTheme.foreground
                }

                GridView {
                    id: grid
                    objectName: "badgeGrid"
                    anchors.top: heading.bottom
                    anchors.topMargin: 16
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    clip: true
                    readonly property int columns: root.columnsFor(grid.width)
                    cellWidth: grid.width / grid.columns
                    cellHeight: (grid.cellWidth - 12) / 1.08 + 12
                    model: root.wall.model
                    delegate: Item {
                        id: cell
                        required property string name
                        required property string iconUrl
                        required property bool owned
                        required property string tooltip
                        width: grid.cellWidth
                        height: grid.cellHeight

                        BadgeCard {
                            objectName: "badgeCard"
                            width: cell.width - 12
                            height: cell.height - 12
                            name: cell.name
                            iconUrl: cell.iconUrl
                            owned: cell.owned
                            tooltip: cell.tooltip
                        }
                    }
                    ScrollBar.vertical: ScrollBar {}
                }
            }
        }
    }
}
