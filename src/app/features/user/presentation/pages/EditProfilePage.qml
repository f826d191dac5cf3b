pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Morvane

// Changes the signed-in learner's nickname, signature and picture.
Page {
    id: root
    objectName: "editProfilePage"

    // The app's router unless a test gives its own.
    property AppRouter router: null

    readonly property AppRouter activeRouter: root.router ? root.router : RouterProviders.appRouterProvider
    readonly property AuthNotifier auth: AuthProviders.authProvider
    readonly property bool signedIn: root.auth.kind === AuthNotifier.Authenticated
    readonly property user shownUser: root.auth.user
    readonly property alias pageState: pageState
    readonly property alias avatarDialog: avatarDialog

    function goBack() {
        if (root.activeRouter.canPop)
            root.activeRouter.pop()
    }

    // The camera badge: the picked file goes on to crop and upload; a
    // cancelled pick does nothing.
    function pickAndUploadAvatar() {
        avatarDialog.open()
    }

    background: Rectangle {
        color: AppTheme.pageBackground
    }

    EditProfilePageState {
        id: pageState
        router: root.router
    }

    FileDialog {
        id: avatarDialog
        objectName: "avatarDialog"
        title: "选择头像"
        fileMode: FileDialog.OpenFile
        nameFilters: ["图片 (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"]
        currentFolder: pageState.pictureFolder
        onAccepted: pageState.uploadPickedAvatar(avatarDialog.selectedFile)
    }

    header: AccountTopBar {
        centredTitle: "编辑资料"
        onBackRequested: root.goBack()
        actions: [
            ToolButton {
                id: saveButton
                objectName: "saveButton"
                visible: root.signedIn
                enabled: pageState.changed && !pageState.saving
                text: "保存"
                font: AppTheme.labelLarge
                onClicked: pageState.saveProfile()
                contentItem: Label {
                    opacity: pageState.saving ? 0 : 1
                    text: saveButton.text
                    font: saveButton.font
                    color: pageState.changed ? AppTheme.primary : AppTheme.hint
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }

                BusyIndicator {
                    objectName: "saveSpinner"
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    visible: pageState.saving
                    running: visible
                }
            }
        ]
    }

    Label {
        objectName: "signedOutText"
        visible: !root.signedIn
        anchors.centerIn: parent
        text: "请先登录"
        font: AppTheme.titleMedium
        color: AppTheme.foregroundMuted
    }

    Flickable {
        id: scroller
        visible: root.signedIn
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: form.implicitHeight + 48
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: form
            width: Math.min(560, scroller.width - 48)
            x: (scroller.width - width) / 2
            y: 24
            spacing: 8

            // buildAvatarSection
            Item {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: avatar.implicitWidth
                implicitHeight: avatar.implicitHeight

                VipAvatar {
                    id: avatar
                    objectName: "editAvatar"
                    level: "free"
                    radius: 50
                    avatarUrl: root.shownUser.avatarUrl
                    displayName: root.shownUser.nickname
                    textColor: AppTheme.primary
                    backgroundColor: Qt.alpha(AppTheme.primary, 0.1)
                }

                RoundButton {
                    objectName: "cameraBadge"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    width: 34
                    height: 34
                    padding: 0
                    topInset: 0
                    bottomInset: 0
                    leftInset: 0
                    rightInset: 0
                    Accessible.name: "更换头像"
                    onClicked: root.pickAndUploadAvatar()
                    background: Rectangle {
                        radius: width / 2
                        color: AppTheme.primary
                        border.width: 2
                        border.color: AppTheme.pageBackground
                    }
                    contentItem: AppIcon {
                        icon: UserIcons.camera
                        size: 18
                        color: AppTheme.onColor
                    }
                }
            }

            Label {
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 16
                text: "点击更换头像"
                font: AppTheme.bodySmall
                color: AppTheme.hint
            }

            // buildFormFields
            Label {
                text: "昵称"
                font: AppTheme.labelLarge
                color: AppTheme.foregroundMuted
            }
            AppTextField {
                id: nicknameField
                objectName: "nicknameField"
                Layout.fillWidth: true
                leftPadding: 48
                placeholderText: "请输入昵称"
                Component.onCompleted: nicknameField.text = pageState.nickname
                // An edit over the limit is refused: the accepted text comes back.
                onTextChanged: {
                    if (nicknameField.text === pageState.nickname || pageState.offerNickname(nicknameField.text))
                        return
                    const cursor = nicknameField.cursorPosition - (nicknameField.text.length - pageState.nickname.length)
                    nicknameField.text = pageState.nickname
                    nicknameField.cursorPosition = Math.max(0, cursor)
                }

                AppIcon {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    icon: UserIcons.person
                    size: 22
                }
            }
            Label {
                objectName: "nicknameError"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                visible: text !== ""
                text: pageState.nicknameError
                textFormat: Text.PlainText
                font: AppTheme.bodySmall
                color: AppTheme.errorRed
            }

            Label {
                Layout.topMargin: 8
                text: "个性签名"
                font: AppTheme.labelLarge
                color: AppTheme.foregroundMuted
            }
            ScrollView {
                Layout.fillWidth: true
                Layout.preferredHeight: 3 * signatureField.font.pixelSize * 1.5 + signatureField.topPadding
                                        + signatureField.bottomPadding

                TextArea {
                    id: signatureField
                    objectName: "signatureField"
                    leftPadding: 48
                    rightPadding: 16
                    topPadding: 14
                    bottomPadding: 14
                    wrapMode: TextEdit.Wrap
                    placeholderText: "写一句话介绍自己"
                    placeholderTextColor: AppTheme.hint
                    font: AppTheme.bodyLarge
                    color: AppTheme.foreground
                    Component.onCompleted: signatureField.text = pageState.signature
                    onTextChanged: {
                        if (signatureField.text === pageState.signature || pageState.offerSignature(signatureField.text))
                            return
                        const cursor = signatureField.cursorPosition
                                - (signatureField.text.length - pageState.signature.length)
                        signatureField.text = pageState.signature
                        signatureField.cursorPosition = Math.max(0, cursor)
                    }
                    background: Rectangle {
                        radius: AppRadius.medium
                        color: AppTheme.fieldFill
                        border.width: signatureField.activeFocus ? 2 : 1
                        border.color: signatureField.activeFocus ? AppTheme.fieldFocusedOutline : AppTheme.fieldOutline
                    }

                    AppIcon {
                        x: 14
                        y: 14
                        icon: UserIcons.note
                        size: 22
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 16
                implicitHeight: infoRow.implicitHeight + 24
                radius: AppRadius.medium
                color: Qt.alpha(AppTheme.primaryBlue, 0.08)

                Row {
                    id: infoRow
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: 12
                    spacing: 8

                    AppIcon {
                        icon: UserIcons.info
                        size: 20
                        color: AppTheme.primaryBlue
                    }
                    Label {
                        width: infoRow.width - 28
                        anchors.verticalCenter: parent.verticalCenter
                        text: "昵称和签名将展示在您的个人主页"
                        font: AppTheme.bodySmall
                        color: AppTheme.primary
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
