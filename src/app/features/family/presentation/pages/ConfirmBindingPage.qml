pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// "/family/confirm?code=…": binds this account with the given invite code.
Item {
    id: root
    objectName: "confirmBindingPage"

    // From the address; empty when it has none.
    property string code
    // The app's router unless a test gives its own.
    property AppRouter router: null

    readonly property AppRouter activeRouter: root.router ? root.router : RouterProviders.appRouterProvider
    readonly property bool isTopPage: root.StackView.view ? root.StackView.status === StackView.Active : root.visible
    readonly property BindingConfirmNotifier confirm: pageState.confirm
    readonly property int kind: root.confirm.kind
    readonly property alias pageState: pageState

    function closePage() {
        if (root.activeRouter.canPop)
            root.activeRouter.pop()
        else
            root.activeRouter.go("/family")
    }

    ConfirmBindingPageState {
        id: pageState
        code: root.code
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
        title: "确认绑定"
        onBackRequested: root.closePage()
    }

    Item {
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        LoadingIndicator {
            objectName: "confirmLoading"
            anchors.centerIn: parent
            visible: root.kind === BindingConfirmNotifier.Initial || root.kind === BindingConfirmNotifier.Loading
        }

        FamilyStateViews {
            objectName: "confirmError"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: root.kind === BindingConfirmNotifier.Error
            message: root.confirm.message
            buttonText: "返回"
            onButtonClicked: root.closePage()
        }

        Column {
            objectName: "confirmSuccess"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: root.kind === BindingConfirmNotifier.Success
            spacing: 12
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 88
                height: 88
                radius: 44
                color: Qt.alpha(AppTheme.successGreen, 0.15)
                AppIcon {
                    anchors.centerIn: parent
                    icon: "\ue5ca" // check
                    size: 48
                    color: AppTheme.successGreen
                }
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "绑定成功"
                font.family: AppTheme.fontFamily
                font.pixelSize: 20
                font.bold: true
                color: AppTheme.foreground
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: "已绑定成员：" + ServiceText.isolated(root.confirm.memberNickname)
                clip: true
                font: AppTheme.bodyMedium
                color: AppTheme.foregroundMuted
            }
            AppButton {
                objectName: "backToFamilyButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "返回家庭页"
                onClicked: pageState.goToFamily()
            }
        }

        Flickable {
            objectName: "confirmContent"
            anchors.fill: parent
            visible: root.kind === BindingConfirmNotifier.InfoLoaded
            clip: true
            contentHeight: content.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: content
                x: (parent.width - width) / 2
                y: 24
                width: Math.min(root.width - 32, 440)
                spacing: 16

                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 88
                    implicitHeight: 88
                    radius: 44
                    color: Qt.alpha(AppTheme.accentPurple, 0.15)
                    AppIcon {
                        anchors.centerIn: parent
                        icon: "\uf1a2" // family_restroom
                        size: 48
                        color: AppTheme.accentPurple
                    }
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "确认绑定"
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 20
                    font.bold: true
                    color: AppTheme.foreground
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "该邀请码将把当前账号与家长账号进行绑定。"
                    font: AppTheme.bodyMedium
                    color: AppTheme.foreground
                }
                AppCard {
                    Layout.fillWidth: true
                    contentItem: Column {
                        spacing: 6
                        Label {
                            text: "邀请码"
                            font: AppTheme.labelMedium
                            color: AppTheme.foregroundMuted
                        }
                        TextEdit {
                            objectName: "confirmCodeText"
                            width: parent.width
                            readOnly: true
                            selectByMouse: true
                            textFormat: TextEdit.PlainText
                            wrapMode: TextEdit.WrapAnywhere
                            text: root.confirm.code
                            font.family: AppTheme.monoFontFamily
                            font.pixelSize: 18
                            font.bold: true
                            color: AppTheme.foreground
                            selectionColor: Qt.alpha(AppTheme.primaryBlue, 0.3)
                            selectedTextColor: AppTheme.foreground
                        }
                    }
                }
                AppButton {
                    objectName: "confirmButton"
                    Layout.fillWidth: true
                    text: "确认绑定"
                    onClicked: pageState.confirmBinding()
                }
                AppButton {
                    objectName: "cancelButton"
                    Layout.fillWidth: true
                    filled: false
                    text: "取消"
                    onClicked: root.closePage()
                }
            }
        }
    }
}
