pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// "/ai": the learner's AI conversations under today's quota; open one,
// delete one, pull to refresh both.
Item {
    id: root
    objectName: "aiConversationListPage"

    // The app's router unless a test gives its own.
    property AppRouter router: null

    readonly property AppRouter activeRouter: root.router ? root.router : RouterProviders.appRouterProvider
    readonly property bool isTopPage: root.StackView.view ? root.StackView.status === StackView.Active : root.visible
    readonly property bool signedIn: AuthProviders.authProvider.kind === AuthNotifier.Authenticated
    readonly property ConversationListNotifier list: pageState.list
    readonly property AiQuotaNotifier quota: pageState.quota
    readonly property alias pageState: pageState
    readonly property alias deleteDialog: deleteDialog

    AiConversationListPageState {
        id: pageState
        active: root.isTopPage && root.visible
    }

    Component.onDestruction: pageState.close()

    MainScaffold {
        anchors.fill: parent
        router: root.router
        title: "AI 助手"
        selectedIndex: 2

        body: Item {
            Column {
                objectName: "signedOutView"
                anchors.centerIn: parent
                visible: !root.signedIn
                spacing: 16
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    icon: "\uf06c" // smart_toy
                    outlined: true
                    size: 80
                    color: AppTheme.hint
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "请先登录后使用 AI 助手"
                    font: AppTheme.bodyLarge
                    color: AppTheme.foreground
                }
                AppButton {
                    objectName: "loginButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "去登录"
                    onClicked: root.activeRouter.push("/login")
                }
            }

            ColumnLayout {
                anchors.fill: parent
                visible: root.signedIn
                spacing: 0

                AppCard {
                    objectName: "quotaCard"
                    visible: root.quota.kind === LoadKind.Loaded
                    Layout.fillWidth: true
                    Layout.maximumWidth: 960
                    Layout.alignment: Qt.AlignHCenter
                    Layout.margins: 16
                    contentItem: RowLayout {
                        spacing: 16
                        Rectangle {
                            width: 48
                            height: 48
                            radius: 24
                            color: AppTheme.aiAvatarBackground
                            AppIcon {
                                anchors.centerIn: parent
                                icon: "\uf06c" // smart_toy
                                size: 26
                                color: AppTheme.primaryBlue
                            }
                        }
                        Column {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                text: "今日剩余次数"
                                font: AppTheme.bodySmall
                                color: AppTheme.foregroundMuted
                            }
                            Label {
                                objectName: "quotaRemaining"
                                text: root.quota.remaining + " / " + root.quota.dailyLimit
                                textFormat: Text.PlainText
                                font: AppTheme.headlineLarge
                                color: root.quota.remaining < 1 ? AppTheme.errorRed : AppTheme.primaryBlue
                            }
                        }
                        Column {
                            spacing: 2
                            Label {
                                anchors.right: parent.right
                                text: "今日已用"
                                font: AppTheme.bodySmall
                                color: AppTheme.foregroundMuted
                            }
                            Label {
                                objectName: "quotaUsed"
                                anchors.right: parent.right
                                text: root.quota.used
                                textFormat: Text.PlainText
                                font: AppTheme.titleLarge
                                color: AppTheme.foreground
                            }
                        }
                    }
                }

                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    LoadingIndicator {
                        objectName: "listLoading"
                        anchors.centerIn: parent
                        visible: root.list.kind === LoadKind.Loading
                    }

                    Column {
                        objectName: "listError"
                        anchors.centerIn: parent
                        width: Math.min(parent.width - 32, 360)
                        visible: root.list.kind === LoadKind.Error
                        spacing: 12
                        AppIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            icon: "\ue000" // error
                            size: 48
                            color: AppTheme.errorRed
                        }
                        Label {
                            objectName: "listErrorText"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: root.list.message
                            textFormat: Text.PlainText
                            font: AppTheme.bodyMedium
                            color: AppTheme.foreground
                        }
                        AppButton {
                            objectName: "retryButton"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "重试"
                            onClicked: pageState.loadData()
                        }
                    }

                    Column {
                        objectName: "listEmpty"
                        anchors.centerIn: parent
                        visible: root.list.kind === LoadKind.Initial
                                 || (root.list.kind === LoadKind.Loaded && root.list.count === 0)
                        spacing: 8
                        AppIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            icon: "\ue0b7" // chat
                            outlined: true
                            size: 72
                            color: AppTheme.hint
                        }
                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "还没有对话"
                            font: AppTheme.titleMedium
                            color: AppTheme.foreground
                        }
                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "可在题目回答页使用 AI 助手"
                            font: AppTheme.bodySmall
                            color: AppTheme.foregroundMuted
                        }
                    }

                    ListView {
                        id: conversationList
                        objectName: "conversationList"
                        anchors.fill: parent
                        visible: root.list.kind === LoadKind.Loaded && root.list.count > 0
                        clip: true
                        bottomMargin: 80
                        model: root.list.model
                        ScrollBar.vertical: ScrollBar {}

                        readonly property real pullDistance: 72
                        property bool refreshArmed: false
                        onContentYChanged: {
                            if (conversationList.dragging && conversationList.contentY < conversationList.originY - pullDistance)
                                conversationList.refreshArmed = true
                        }
                        onDraggingChanged: {
                            if (!conversationList.dragging && conversationList.refreshArmed) {
                                conversationList.refreshArmed = false
                                pageState.pullRefresh()
                            }
                        }

                        delegate: ConversationTile {
                            width: conversationList.width
                            timeText: pageState.formatTime(time)
                            onOpenRequested: root.activeRouter.push(RouteNames.aiChat(conversationId))
                            onDeleteRequested: {
                                deleteDialog.conversationId = conversationId
                                deleteDialog.open()
                            }
                        }
                    }
                }
            }
        }
    }

    // A destructive answer: the first focus is on "取消".
    AppDialog {
        id: deleteDialog
        objectName: "deleteDialog"

        property string conversationId

        width: Math.min(400, root.width - 32)
        title: "删除对话"
        initialFocus: cancelDelete

        Label {
            width: deleteDialog.availableWidth
            wrapMode: Text.Wrap
            text: "确定要删除这个对话吗？删除后无法恢复。"
            font: AppTheme.bodyMedium
            color: AppTheme.foreground
        }

        footer: DialogButtons {
            Button {
                id: cancelDelete
                objectName: "deleteCancelButton"
                text: "取消"
                flat: true
                font: AppTheme.labelLarge
                onClicked: deleteDialog.close()
            }
            Button {
                id: confirmDelete
                objectName: "deleteConfirmButton"
                text: "删除"
                flat: true
                font: AppTheme.labelLarge
                onClicked: {
                    deleteDialog.close()
                    pageState.deleteConversation(deleteDialog.conversationId)
                }
                contentItem: Text {
                    text: confirmDelete.text
                    textFormat: Text.PlainText
                    font: confirmDelete.font
                    color: AppTheme.errorRed
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
