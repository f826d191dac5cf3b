pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Morvane

// One question set at "/qsets/:id": picture, title, statistics, description,
// progress, the join / continue button and every question as a breathing
// dot. Pull the content down to reload it.
Item {
    id: root
    objectName: "qsetDetailPage"

    required property double id
    // The app's router unless a test gives its own.
    property AppRouter router: null

    readonly property alias pageState: pageState
    readonly property AppRouter activeRouter: root.router ? root.router : RouterProviders.appRouterProvider
    readonly property QSetDetailNotifier detail: pageState.detail
    readonly property int kind: root.detail ? root.detail.kind : LoadKind.Initial
    readonly property qset loadedSet: root.detail ? root.detail.qset : emptySet.qset
    // The thumbnail follows the window, not the body beside the rail.
    readonly property real screenWidth: root.Window.window ? root.Window.window.width : root.width

    function showInviteCodeDialog() {
        inviteDialog.open()
    }

    QtObject {
        id: emptySet
        property qset qset
    }

    QSetDetailPageState {
        id: pageState
        qsetId: root.id
        router: root.router
        // Pages under the top one are hidden by the stack.
        breathing: root.visible && root.Window.visibility !== Window.Hidden
                   && root.Window.visibility !== Window.Minimized && pageState.questions.length > 0
        onInviteCodeRequested: root.showInviteCodeDialog()
    }

    HolderWatch {
        holder: root.detail
        active: root.visible
    }
    Component.onDestruction: pageState.close()

    MainScaffold {
        id: scaffold
        anchors.fill: parent
        router: root.router
        title: "题表详情"
        selectedIndex: 1

        titleItem: Row {
            spacing: 4
            BackButton {
                anchors.verticalCenter: parent.verticalCenter
                router: root.activeRouter
            }
            Label {
                objectName: "scaffoldTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: scaffold.title
                textFormat: Text.PlainText
                font: AppTheme.titleLarge
                color: AppTheme.topBarForeground
            }
        }

        body: FocusScope {
            id: body
            objectName: "qsetDetailBody"
            focus: true

            LoadingIndicator {
                objectName: "detailLoading"
                anchors.centerIn: parent
                visible: root.kind === LoadKind.Initial || root.kind === LoadKind.Loading
            }

            Column {
                objectName: "detailError"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 420)
                visible: root.kind === LoadKind.Error
                spacing: 12
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    font.family: AppTheme.iconFontFamily
                    font.pixelSize: 48
                    color: AppTheme.errorRed
                    text: "\ue000" // error
                }
                Label {
                    objectName: "errorMessage"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: root.detail ? root.detail.message : ""
                }
                Button {
                    id: retryButton
                    objectName: "retryButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "重试"
                    onClicked: pageState.refreshDetail()
                    contentItem: Row {
                        spacing: 6
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            font.family: AppTheme.iconFontFamily
                            font.pixelSize: 18
                            color: AppTheme.foreground
                            text: "\ue5d5" // refresh
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: retryButton.text
                            textFormat: Text.PlainText
                        }
                    }
                }
            }

            Flickable {
                id: content
                objectName: "detailContent"
                anchors.fill: parent
                visible: root.kind === LoadKind.Loaded
                clip: true
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.DragAndOvershootBounds
                contentWidth: width
                contentHeight: column.height + 2 * column.y

                readonly property real margin: Responsive.isMobile(root.screenWidth) ? 16 : 24
                readonly property real pullToRefresh: 72
                property bool refreshArmed: false

                onContentYChanged: {
                    if (content.contentY < -content.pullToRefresh && content.dragging)
                        content.refreshArmed = true
                }
                onDraggingChanged: {
                    if (!content.dragging && content.refreshArmed) {
                        content.refreshArmed = false
                        pageState.refreshDetail()
                    }
                }

                ScrollBar.vertical: ScrollBar {}

                Text {
                    objectName: "pullHint"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: -content.contentY / 2 - height / 2
                    visible: content.contentY < 0
                    opacity: Math.min(1, -content.contentY / content.pullToRefresh)
                    rotation: 360 * Math.min(1, -content.contentY / content.pullToRefresh)
                    font.family: AppTheme.iconFontFamily
                    font.pixelSize: 24
                    color: AppTheme.primary
                    text: "\ue5d5" // refresh
                }

                Column {
                    id: column
                    x: content.margin
                    y: content.margin
                    width: Math.min(content.width - 2 * content.margin, 1000)
                    spacing: 28

                    Row {
                        id: topRow
                        width: column.width
                        spacing: 20

                        QSetThumbnailCard {
                            id: thumbnail
                            thumbnail: root.loadedSet.thumbnail
                            size: root.screenWidth >= 700 ? 120 : 96
                        }

                        Column {
                            id: info
                            objectName: "detailInfo"
                            width: topRow.width - thumbnail.width - topRow.spacing
                            spacing: 14

                            Text {
                                objectName: "detailTitle"
                                width: info.width
                                text: ServiceText.isolated(root.loadedSet.title)
                                clip: true
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: AppTheme.headlineMedium
                                color: AppTheme.foreground
                            }

                            QSetStatsRow {
                                width: info.width
                                questionCount: root.loadedSet.questionCount
                                difficulty: root.loadedSet.difficulty
                                inviteOnly: root.loadedSet.visibleScope === 2
                            }

                            Column {
                                objectName: "introduction"
                                width: info.width
                                visible: root.loadedSet.description.length > 0
                                spacing: 4
                                Text {
                                    text: "简介"
                                    font: AppTheme.titleSmall
                                    color: AppTheme.foreground
                                }
                                Text {
                                    objectName: "descriptionText"
                                    width: info.width
                                    text: root.loadedSet.description
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font: AppTheme.bodyMedium
                                    lineHeight: 1.3
                                    color: AppTheme.foregroundMuted
                                }
                            }

                            QSetProgressBlock {
                                width: info.width
                                visible: root.loadedSet.joined && root.loadedSet.hasProgress
                                formatted: root.loadedSet.progress.formatted
                                percent: root.loadedSet.progress.percent
                                percentInt: root.loadedSet.progress.percentInt
                            }

                            QSetActionButton {
                                width: info.width
                                joined: root.loadedSet.joined
                                joining: pageState.joining
                                resuming: pageState.resuming
                                onJoinRequested: pageState.onJoin()
                                onResumeRequested: pageState.onResume()
                            }
                        }
                    }

                    QuestionDotsOverview {
                        width: column.width
                        questions: pageState.questions
                        joined: root.loadedSet.joined
                        breath: pageState.breath
                        onQuestionActivated: question => pageState.onQuestionDotTap(question)
                    }
                }
            }
        }
    }

    InviteCodeDialog {
        id: inviteDialog
        parent: Overlay.overlay
        onCodeEntered: code => pageState.onJoinWithInviteCode(code)
    }
}
