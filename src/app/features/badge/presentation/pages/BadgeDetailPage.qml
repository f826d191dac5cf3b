pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// "/badges/:code": one badge, whether the learner has it, and how far along.
Item {
    id: root
    objectName: "badgeDetailPage"

    property string code: ""
    // The app's router unless a test gives its own.
    property AppRouter router: null

    readonly property alias pageState: pageState
    readonly property AppRouter activeRouter: root.router ? root.router : RouterProviders.appRouterProvider
    readonly property badge shown: pageState.badge
    readonly property color tint: root.shown.owned ? AppTheme.primaryBlue : AppTheme.idleGrey

    BadgeDetailPageState {
        id: pageState
        code: root.code
    }

    MainScaffold {
        id: scaffold
        anchors.fill: parent
        router: root.router
        title: "徽章详情"
        selectedIndex: 0
        titleItem: BadgeBackTitle {
            text: scaffold.title
            router: root.activeRouter
        }

        body: Item {
            LoadingIndicator {
                anchors.fill: parent
                visible: pageState.status === LoadKind.Loading
            }

            Label {
                objectName: "badgeNotFound"
                anchors.centerIn: parent
                visible: pageState.status === LoadKind.Error
                text: "未找到徽章"
                font: AppTheme.bodyLarge
                color: AppTheme.foreground
            }

            Column {
                objectName: "badgeDetail"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 32
                width: Math.min(parent.width - 32, 480)
                visible: pageState.status === LoadKind.Loaded
                spacing: 12

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 88
                    height: 88
                    radius: AppRadius.large
                    color: Qt.alpha(root.tint, 0.12)

                    AppIcon {
                        objectName: "detailTrophy"
                        anchors.centerIn: parent
                        visible: root.shown.iconUrl === ""
                        icon: "\uea23" // emoji_events
                        size: 48
                        color: root.tint
                    }
                    RoundedPicture {
                        id: picture
                        anchors.fill: parent
                        radius: AppRadius.large
                        source: root.shown.iconUrl
                        // One that cannot be loaded leaves the tile empty.
                        visible: picture.status === Image.Ready
                    }
                }
                Label {
                    objectName: "detailName"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: ServiceText.isolated(root.shown.name)
                    clip: true
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.headlineSmall.pixelSize
                    font.bold: true
                    color: AppTheme.foreground
                }
                Label {
                    objectName: "ownedText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.shown.owned ? "已获得" : "未获得"
                    color: root.shown.owned ? AppTheme.successGreen : AppTheme.idleGrey
                    font: AppTheme.labelLarge
                }
                Label {
                    objectName: "detailDescription"
                    width: parent.width
                    visible: root.shown.description !== ""
                    horizontalAlignment: Text.AlignHCenter
                    text: root.shown.description
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    lineHeight: 1.6
                    color: AppTheme.foreground
                }
                Column {
                    width: parent.width
                    visible: pageState.hasProgress
                    spacing: 6

                    Rectangle {
                        objectName: "progressTrack"
                        width: parent.width
                        height: 8
                        radius: 4
                        color: AppTheme.tagFill

                        Rectangle {
                            objectName: "progressFill"
                            width: parent.width * pageState.progressRatio
                            height: 8
                            radius: 4
                            color: AppTheme.primaryBlue
                        }
                    }
                    Label {
                        objectName: "progressText"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: root.shown.progress + "/" + root.shown.target
                        textFormat: Text.PlainText
                        color: AppTheme.foregroundMuted
                    }
                }
            }
        }
    }
}
