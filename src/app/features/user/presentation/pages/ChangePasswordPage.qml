pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// Changes the signed-in learner's password; the session stays as it is.
Page {
    id: root
    objectName: "changePasswordPage"

    // The app's router unless a test gives its own.
    property AppRouter router: null

    readonly property AppRouter activeRouter: root.router ? root.router : RouterProviders.appRouterProvider
    readonly property alias pageState: pageState

    function goBack() {
        if (root.activeRouter.canPop)
            root.activeRouter.pop()
    }

    background: Rectangle {
        color: AppTheme.pageBackground
    }

    ChangePasswordPageState {
        id: pageState
        router: root.router
    }

    header: AccountTopBar {
        centredTitle: "修改密码"
        onBackRequested: root.goBack()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: form.implicitHeight + 48
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: form
            width: Math.min(520, scroller.width - 48)
            x: (scroller.width - width) / 2
            y: 24
            spacing: 16

            // buildSecurityHeader
            ColumnLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 8

                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 72
                    implicitHeight: 72
                    radius: 36
                    color: Qt.alpha(AppTheme.primaryBlue, 0.12)

                    AppIcon {
                        anchors.centerIn: parent
                        icon: UserIcons.lock
                        size: 36
                        color: AppTheme.primaryBlue
                    }
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "设置新密码"
                    font: AppTheme.headlineSmall
                    color: AppTheme.foreground
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "请输入原密码和新密码"
                    font: AppTheme.bodyMedium
                    color: AppTheme.foregroundMuted
                }
            }

            // buildFormFields
            PasswordField {
                id: oldField
                objectName: "oldPasswordField"
                Layout.fillWidth: true
                label: "原密码"
                hint: "请输入原密码"
                icon: UserIcons.lockOutline
                error: pageState.oldPasswordError
                hidden: pageState.hideOld
                onTextChanged: pageState.oldPassword = text
                onToggleRequested: pageState.hideOld = !pageState.hideOld
                // Enter moves on, as on the login form; the last one submits.
                onAccepted: newField.input.forceActiveFocus()
            }
            PasswordField {
                id: newField
                objectName: "newPasswordField"
                Layout.fillWidth: true
                label: "新密码"
                hint: "请输入新密码"
                icon: UserIcons.lock
                error: pageState.newPasswordError
                hidden: pageState.hideNew
                onTextChanged: pageState.newPassword = text
                onToggleRequested: pageState.hideNew = !pageState.hideNew
                onAccepted: confirmField.input.forceActiveFocus()
            }
            PasswordField {
                id: confirmField
                objectName: "confirmPasswordField"
                Layout.fillWidth: true
                label: "确认新密码"
                hint: "请再次输入新密码"
                icon: UserIcons.lockClock
                error: pageState.confirmPasswordError
                hidden: pageState.hideConfirm
                onTextChanged: pageState.confirmPassword = text
                onToggleRequested: pageState.hideConfirm = !pageState.hideConfirm
                onAccepted: pageState.changePassword()
            }

            AppButton {
                id: submitButton
                objectName: "submitButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                // The spinner takes the label's place while the change runs.
                text: pageState.submitting ? "" : "确认修改"
                enabled: !pageState.submitting
                onClicked: pageState.changePassword()

                BusyIndicator {
                    objectName: "submitSpinner"
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    visible: pageState.submitting
                    running: visible
                }
            }

            // buildTips
            Rectangle {
                objectName: "passwordTips"
                Layout.fillWidth: true
                implicitHeight: tips.implicitHeight + 32
                radius: AppRadius.medium
                color: Qt.alpha(AppTheme.warningOrange, 0.1)
                border.width: 1
                border.color: Qt.alpha(AppTheme.warningOrange, 0.3)

                ColumnLayout {
                    id: tips
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 6

                    RowLayout {
                        spacing: 8
                        AppIcon {
                            icon: UserIcons.lightbulb
                            size: 20
                            color: AppTheme.warningOrange
                        }
                        Label {
                            text: "密码安全提示"
                            font: AppTheme.titleSmall
                            color: AppTheme.warningOrange
                        }
                    }
                    Repeater {
                        model: ["密码长度 6-20 位", "建议包含字母、数字和特殊字符", "修改后需要重新登录"]
                        // buildTipItem
                        delegate: Label {
                            required property string modelData
                            Layout.fillWidth: true
                            text: "• " + modelData
                            textFormat: Text.PlainText
                            font: AppTheme.bodySmall
                            color: AppTheme.foregroundMuted
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }
}
