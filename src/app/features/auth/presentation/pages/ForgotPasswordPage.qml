pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Morvane

// A forgotten password reset with a code sent by SMS or e-mail; a reset
// leads back to the sign-in.
Page {
    id: root
    objectName: "forgotPasswordPage"

    readonly property ForgotPasswordPageState resetState: pageState
    readonly property bool submitting: pageState.submitting
    readonly property bool sms: pageState.channel === ForgotPasswordPageState.Sms
    readonly property bool isTopPage: root.StackView.view === null || root.StackView.status === StackView.Active

    background: Rectangle {
        color: AppTheme.pageBackground
    }

    ForgotPasswordPageState {
        id: pageState
        active: root.isTopPage
    }

    header: AppTopBar {
        titleItem: Label {
            text: AppLocalizations.forgotPassword
            font: AppTheme.titleLarge
            color: AppTheme.topBarForeground
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    // A choice chip: outlined, filled with a tint of the primary colour when chosen.
    component ChannelChip: AbstractButton {
        id: chip

        required property int channel
        readonly property bool chosen: pageState.channel === chip.channel

        implicitWidth: implicitContentWidth + 32
        implicitHeight: 34
        font: AppTheme.labelLarge
        hoverEnabled: true
        enabled: !root.submitting
        onClicked: pageState.switchChannel(chip.channel)

        background: Rectangle {
            radius: AppRadius.medium
            color: chip.chosen ? Qt.alpha(AppTheme.primary, 0.16)
                               : chip.hovered ? Qt.alpha(AppTheme.foreground, 0.06) : Qt.alpha(AppTheme.foreground, 0)
            border.width: 1
            border.color: chip.chosen ? AppTheme.primary : AppTheme.fieldOutline
        }

        contentItem: Text {
            text: chip.text
            textFormat: Text.PlainText
            font: chip.font
            color: chip.chosen ? AppTheme.primary : AppTheme.foreground
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: Math.max(height, form.implicitHeight + 48)
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: form
            width: Math.max(0, Math.min(420, scroller.width - 48))
            x: (scroller.width - width) / 2
            y: Math.max(24, (scroller.height - implicitHeight) / 2)
            spacing: 16

            Label {
                Layout.fillWidth: true
                text: AppLocalizations.forgotPassword
                font: AppTheme.headlineSmall
                color: AppTheme.foreground
                horizontalAlignment: Text.AlignHCenter
            }

            Label {
                Layout.fillWidth: true
                text: "支持通过手机号或邮箱验证码重置密码"
                font: AppTheme.bodyMedium
                color: AppTheme.foregroundMuted
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 12

                ChannelChip {
                    objectName: "smsChip"
                    channel: ForgotPasswordPageState.Sms
                    text: "手机验证码"
                }

                ChannelChip {
                    objectName: "emailChip"
                    channel: ForgotPasswordPageState.Email
                    text: "邮箱验证码"
                }
            }

            FormField {
                Layout.fillWidth: true
                label: root.sms ? "手机号" : "邮箱"
                placeholder: root.sms ? "请输入注册手机号" : "请输入注册邮箱"
                fieldName: "identifierField"
                leadingIcon: root.sms ? MaterialIcons.smartphone : MaterialIcons.email
                inputMethodHints: root.sms ? Qt.ImhDialableCharactersOnly : Qt.ImhEmailCharactersOnly
                enabled: !root.submitting && !pageState.sendingCode
                text: pageState.identifier
                error: pageState.identifierError
                onEdited: text => pageState.identifier = text
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                FormField {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    label: "验证码"
                    placeholder: "请输入 6 位验证码"
                    fieldName: "codeField"
                    inputMethodHints: Qt.ImhDigitsOnly
                    maximumLength: 6
                    validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                    enabled: !root.submitting
                    text: pageState.code
                    error: pageState.codeError
                    onEdited: text => pageState.code = text
                }

                BusyButton {
                    objectName: "sendCodeButton"
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 26
                    // Fixed, so "发送验证码" and "42s" keep the row still.
                    Layout.preferredWidth: 128
                    Layout.preferredHeight: 56
                    implicitHeight: 56
                    text: pageState.sendButtonText
                    busy: pageState.sendingCode
                    enabled: pageState.canSendCode
                    onClicked: pageState.sendCode()
                }
            }

            FormField {
                Layout.fillWidth: true
                label: "新密码"
                placeholder: "至少 10 位，包含字母和数字"
                fieldName: "newPasswordField"
                leadingIcon: MaterialIcons.lock
                secret: true
                hidden: pageState.hideNewPassword
                enabled: !root.submitting
                text: pageState.newPassword
                error: pageState.newPasswordError
                onEdited: text => pageState.newPassword = text
                onToggleHidden: pageState.hideNewPassword = !pageState.hideNewPassword
            }

            FormField {
                Layout.fillWidth: true
                label: "确认新密码"
                placeholder: "再次输入新密码"
                fieldName: "confirmationField"
                leadingIcon: MaterialIcons.lock
                secret: true
                hidden: pageState.hideConfirmation
                enabled: !root.submitting
                text: pageState.confirmation
                error: pageState.confirmationError
                onEdited: text => pageState.confirmation = text
                onToggleHidden: pageState.hideConfirmation = !pageState.hideConfirmation
                onAccepted: pageState.submit()
            }

            BusyButton {
                objectName: "resetButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: "重置密码"
                busy: root.submitting
                enabled: !root.submitting
                onClicked: pageState.submit()
            }

            Button {
                objectName: "backToLoginButton"
                Layout.alignment: Qt.AlignHCenter
                flat: true
                text: "返回登录"
                font: AppTheme.labelLarge
                Material.foreground: AppTheme.primary
                enabled: !root.submitting
                onClicked: pageState.backToLogin()
            }
        }
    }
}
