pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// "/family": the bound parents and children, unbinding one, and the QR code
// a parent scans to bind itself to this account.
Item {
    id: root
    objectName: "familyPage"

    // The app's router unless a test gives its own.
    property AppRouter router: null

    readonly property AppRouter activeRouter: root.router ? root.router : RouterProviders.appRouterProvider
    readonly property bool isTopPage: root.StackView.view ? root.StackView.status === StackView.Active : root.visible
    readonly property bool signedIn: AuthProviders.authProvider.kind === AuthNotifier.Authenticated
    readonly property FamilyMembersNotifier members: pageState.members
    readonly property int kind: root.members.kind
    readonly property alias pageState: pageState
    readonly property alias qrDialog: qrDialog
    readonly property alias unbindDialog: unbindDialog

    function askUnbind(bindingId: var, nickname: string) {
        unbindDialog.bindingId = bindingId
        unbindDialog.nickname = nickname
        unbindDialog.open()
    }

    FamilyPageState {
        id: pageState
        router: root.router
        active: root.isTopPage
        onBindingQrReady: (code, qrData, minutes) => qrDialog.show(code, qrData, minutes)
    }

    Component.onDestruction: pageState.close()

    MainScaffold {
        id: scaffold
        anchors.fill: parent
        router: root.router
        title: "家庭绑定"
        selectedIndex: 4

        // Opened from the profile hub, the page leads back to it.
        titleItem: Row {
            spacing: 4
            ToolButton {
                objectName: "backButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: !!root.activeRouter && root.activeRouter.canPop
                font.family: AppTheme.iconFontFamily
                font.pixelSize: 22
                text: "\ue5c4" // arrow_back
                Accessible.name: "返回"
                onClicked: root.activeRouter.pop()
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

        actions: [
            ToolButton {
                objectName: "helpButton"
                visible: root.signedIn
                font.family: AppTheme.iconFontFamily
                font.pixelSize: 22
                text: "\ue8fd" // help_outline
                Accessible.name: "使用说明"
                onClicked: helpDialog.open()
            }
        ]

        floatingActionButton: Button {
            id: fab
            objectName: "generateQrButton"
            visible: root.signedIn
            text: "生成绑定二维码"
            leftPadding: 16
            rightPadding: 20
            topPadding: 14
            bottomPadding: 14
            onClicked: pageState.generateBindingQr()
            contentItem: Row {
                spacing: 8
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "\ue145" // add
                    size: 22
                    color: AppTheme.foregroundOnPrimary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: fab.text
                    textFormat: Text.PlainText
                    font: AppTheme.labelLarge
                    color: AppTheme.foregroundOnPrimary
                }
            }
            background: Rectangle {
                implicitHeight: 52
                radius: 16
                color: AppTheme.primary
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: AppTheme.onColor
                    opacity: fab.down ? 0.16 : fab.hovered ? 0.08 : 0
                }
            }
        }

        body: Item {
            objectName: "familyBody"

            Column {
                objectName: "signedOutView"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 360)
                visible: !root.signedIn
                spacing: 16
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    icon: "\uf1a2" // family_restroom
                    size: 88
                    color: AppTheme.hint
                }
                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "登录后可查看和管理家庭成员绑定信息"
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
                anchors.margins: 16
                visible: root.signedIn
                spacing: 16

                AppCard {
                    objectName: "familyInfoCard"
                    Layout.fillWidth: true
                    Layout.maximumWidth: 960
                    Layout.alignment: Qt.AlignHCenter
                    contentItem: RowLayout {
                        spacing: 16
                        AppIcon {
                            icon: "\uf1a2" // family_restroom
                            size: 40
                            color: AppTheme.accentPurple
                        }
                        Column {
                            Layout.fillWidth: true
                            spacing: 4
                            Label {
                                text: "家庭绑定"
                                font.family: AppTheme.fontFamily
                                font.pixelSize: 16
                                font.bold: true
                                color: AppTheme.foreground
                            }
                            Label {
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: "生成二维码后，让家长端扫码确认，即可快速完成家庭成员绑定。"
                                font: AppTheme.bodyMedium
                                color: AppTheme.foregroundMuted
                            }
                        }
                    }
                }

                Item {
                    objectName: "memberArea"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.maximumWidth: 960
                    Layout.alignment: Qt.AlignHCenter

                    LoadingIndicator {
                        objectName: "membersLoading"
                        anchors.centerIn: parent
                        visible: root.kind === LoadKind.Loading
                    }

                    FamilyStateViews {
                        objectName: "membersError"
                        anchors.centerIn: parent
                        width: Math.min(parent.width, 420)
                        visible: root.kind === LoadKind.Error
                        message: root.members.message
                        onButtonClicked: root.members.reload()
                    }

                    Column {
                        objectName: "membersEmpty"
                        anchors.centerIn: parent
                        width: Math.min(parent.width, 420)
                        visible: root.kind === LoadKind.Initial
                                 || (root.kind === LoadKind.Loaded && root.members.isEmpty)
                        spacing: 10
                        AppIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            icon: "\ue7fb" // people
                            size: 64
                            color: AppTheme.hint
                        }
                        Label {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: "暂未绑定任何家庭成员"
                            font: AppTheme.titleMedium
                            color: AppTheme.foreground
                        }
                        Label {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: "点击右下角按钮生成二维码，邀请家长扫码完成绑定"
                            font: AppTheme.bodySmall
                            color: AppTheme.foregroundMuted
                        }
                    }

                    ListView {
                        id: memberList
                        objectName: "memberList"
                        anchors.fill: parent
                        visible: root.kind === LoadKind.Loaded && !root.members.isEmpty
                        clip: true
                        spacing: 8
                        model: root.members.members
                        boundsBehavior: Flickable.DragOverBounds
                        // Keeps the last card clear of the floating button.
                        bottomMargin: 88

                        // Pulling the list down past the top reloads it.
                        onDragEnded: {
                            if (memberList.verticalOvershoot < -64)
                                root.members.reload()
                        }

                        delegate: Column {
                            id: row
                            required property var bindingId
                            required property var boundAt
                            required property string nickname
                            required property string avatarUrl
                            required property bool isParent
                            required property string section
                            required property int index

                            width: ListView.view.width
                            spacing: 8

                            Label {
                                objectName: "sectionTitle"
                                // The first row of each group carries its title.
                                visible: row.index === 0 || row.index === root.members.members.parentCount
                                topPadding: 8
                                text: row.section === "parents" ? "家长成员" : "孩子成员"
                                font.family: AppTheme.fontFamily
                                font.pixelSize: 14
                                font.bold: true
                                color: AppTheme.foregroundMuted
                            }
                            MemberCard {
                                objectName: "memberCard"
                                width: row.width
                                nickname: row.nickname
                                avatarUrl: row.avatarUrl
                                isParent: row.isParent
                                boundDate: pageState.formatDate(row.boundAt)
                                onUnbindRequested: root.askUnbind(row.bindingId, row.nickname)
                            }
                        }

                    }
                }
            }
        }
    }

    BindingQrDialog {
        id: qrDialog
        parent: Overlay.overlay
        onCopyRequested: code => pageState.copyInviteCode(code)
    }

    // A destructive answer: the first focus is on "取消".
    AppDialog {
        id: unbindDialog
        objectName: "unbindDialog"

        property var bindingId: 0
        property string nickname

        width: Math.min(400, root.width - 32)
        title: "解除绑定"
        initialFocus: cancelUnbind

        Label {
            objectName: "unbindText"
            width: unbindDialog.availableWidth
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: "确定要解除与 " + ServiceText.isolated(unbindDialog.nickname) + " 的家庭绑定关系吗？"
            clip: true
            font: AppTheme.bodyMedium
            color: AppTheme.foreground
        }

        footer: DialogButtons {
            Button {
                id: cancelUnbind
                objectName: "unbindCancelButton"
                text: "取消"
                flat: true
                font: AppTheme.labelLarge
                onClicked: unbindDialog.close()
            }
            Button {
                id: confirmUnbind
                objectName: "unbindConfirmButton"
                text: "解除"
                flat: true
                font: AppTheme.labelLarge
                contentItem: Text {
                    text: confirmUnbind.text
                    textFormat: Text.PlainText
                    font: confirmUnbind.font
                    color: AppTheme.errorRed
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: {
                    unbindDialog.close()
                    pageState.unbindMember(unbindDialog.bindingId)
                }
            }
        }
    }

    AppDialog {
        id: helpDialog
        objectName: "helpDialog"
        width: Math.min(440, root.width - 32)
        title: "家庭绑定使用说明"
        initialFocus: helpClose

        Column {
            width: helpDialog.availableWidth
            spacing: 8
            Repeater {
                model: ["1. 可以生成二维码，家长端小程序中扫一扫可以添加绑定信息",
                        "2. 家长在小程序确认后，会自动完成家庭绑定",
                        "3. 绑定成功后可在这里查看并管理已绑定成员",
                        "4. 邀请码有效期为 10 分钟"]
                Label {
                    required property string modelData
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: modelData
                    textFormat: Text.PlainText
                    font: AppTheme.bodyMedium
                    color: AppTheme.foreground
                }
            }
        }

        footer: DialogButtons {
            Button {
                id: helpClose
                objectName: "helpCloseButton"
                text: "我知道了"
                flat: true
                font: AppTheme.labelLarge
                onClicked: helpDialog.close()
            }
        }
    }
}
