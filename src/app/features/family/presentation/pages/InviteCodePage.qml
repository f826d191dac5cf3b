pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// "/family/invite": a fresh invite code with its QR code, counted down and
// replaced when it runs out.
Item {
    id: root
    objectName: "inviteCodePage"

    // The app's router unless a test gives its own.
    property AppRouter router: null

    readonly property AppRouter activeRouter: root.router ? root.router : RouterProviders.appRouterProvider
    readonly property bool isTopPage: root.StackView.view ? root.StackView.status === StackView.Active : root.visible
    readonly property InviteCodeNotifier invite: pageState.invite
    readonly property int kind: root.invite.kind
    readonly property bool expired: root.kind === LoadKind.Loaded && pageState.expiredMessage !== ""
    readonly property alias pageState: pageState

    function goBack() {
        if (root.activeRouter.canPop)
            root.activeRouter.pop()
        else
            root.activeRouter.go("/family")
    }

    InviteCodePageState {
        id: pageState
        router: root.router
        active: root.isTopPage
    }

    Component.onDestruction: pageState.close()

    Rectangle {
        anchors.fill: parent
        color: AppTheme.pageBackground
    }

    FamilyTopBar {
        id: topBar
        width: parent.width
        title: "邀请家长"
        onBackRequested: root.goBack()
    }

    Item {
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        LoadingIndicator {
            objectName: "inviteLoading"
            anchors.centerIn: parent
            visible: root.kind === LoadKind.Initial || root.kind === LoadKind.Loading
        }

        FamilyStateViews {
            objectName: "inviteError"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: root.kind === LoadKind.Error || root.expired
            message: root.expired ? pageState.expiredMessage : root.invite.message
            onButtonClicked: pageState.regenerate()
        }

        Flickable {
            objectName: "inviteContent"
            anchors.fill: parent
            visible: root.kind === LoadKind.Loaded && !root.expired
            clip: true
            contentHeight: content.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: content
                x: (parent.width - width) / 2
                y: 24
                width: Math.min(root.width - 32, 480)
                spacing: 16

                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "邀请码已生成"
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 20
                    font.bold: true
                    color: AppTheme.foreground
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "将二维码或邀请码分享给家长账号扫描/输入"
                    font: AppTheme.bodyMedium
                    color: AppTheme.foregroundMuted
                }

                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: qr.width + 32
                    implicitHeight: qr.height + 32
                    radius: AppRadius.large
                    color: AppTheme.qrBackground
                    QrCodeView {
                        id: qr
                        objectName: "inviteQrCode"
                        anchors.centerIn: parent
                        size: 200
                        errorCorrection: QrCodeView.M
                        text: root.invite.qrPayload
                    }
                }

                Row {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 6
                    readonly property color tone: pageState.urgent ? AppTheme.errorRed : AppTheme.foregroundMuted
                    AppIcon {
                        id: timerIcon
                        anchors.verticalCenter: parent.verticalCenter
                        icon: "\ue425" // timer
                        size: 20
                        color: parent.tone
                    }
                    Label {
                        objectName: "remainingLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "有效期剩余：" + pageState.remainingText
                        textFormat: Text.PlainText
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 14
                        font.weight: pageState.urgent ? Font.DemiBold : Font.Normal
                        color: timerIcon.color
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: codeColumn.implicitHeight + 32
                    radius: AppRadius.medium
                    color: Qt.alpha(AppTheme.primaryBlue, 0.1)
                    Column {
                        id: codeColumn
                        anchors.centerIn: parent
                        width: parent.width - 32
                        spacing: 8
                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "邀请码"
                            font: AppTheme.labelMedium
                            color: AppTheme.foregroundMuted
                        }
                        TextEdit {
                            objectName: "inviteCodeText"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            readOnly: true
                            selectByMouse: true
                            textFormat: TextEdit.PlainText
                            wrapMode: TextEdit.WrapAnywhere
                            text: root.invite.code
                            font.family: AppTheme.monoFontFamily
                            font.pixelSize: 20
                            font.bold: true
                            font.letterSpacing: 4
                            color: AppTheme.primaryBlue
                            selectionColor: Qt.alpha(AppTheme.primaryBlue, 0.3)
                            selectedTextColor: AppTheme.foreground
                        }
                    }
                }

                IconLabelButton {
                    objectName: "copyCodeButton"
                    Layout.fillWidth: true
                    glyph: "\ue14d" // content_copy
                    text: "复制邀请码"
                    onClicked: pageState.copyCode()
                }
                IconLabelButton {
                    objectName: "regenerateButton"
                    Layout.fillWidth: true
                    filled: false
                    glyph: "\ue5d5" // refresh
                    text: "重新生成"
                    onClicked: pageState.regenerate()
                }

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: instructions.implicitHeight + 32
                    radius: AppRadius.medium
                    color: Qt.alpha(AppTheme.noticeOrange, 0.1)
                    border.width: 1
                    border.color: Qt.alpha(AppTheme.noticeOrange, 0.4)
                    Column {
                        id: instructions
                        anchors.centerIn: parent
                        width: parent.width - 32
                        spacing: 6
                        Row {
                            spacing: 6
                            AppIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                icon: "\ue88e" // info
                                size: 20
                                color: AppTheme.noticeOrange
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "使用说明"
                                font: AppTheme.titleSmall
                                color: AppTheme.noticeOrange
                            }
                        }
                        Repeater {
                            model: ["1. 将二维码截图发给家长，或直接分享邀请码",
                                    "2. 家长在「家庭绑定」页面输入邀请码确认绑定",
                                    "3. 邀请码有效期为 10 分钟，过期自动刷新"]
                            Label {
                                required property string modelData
                                width: instructions.width
                                wrapMode: Text.Wrap
                                text: modelData
                                textFormat: Text.PlainText
                                font: AppTheme.bodySmall
                                color: AppTheme.foreground
                            }
                        }
                    }
                }
            }
        }
    }
}
