pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Morvane

// A new learner's account: mobile number confirmed by an SMS code, a user
// name and a password; the session signs the new account in.
Page {
    id: root
    objectName: "registerPage"

    readonly property RegisterPageState registerState: pageState
    readonly property bool busy: pageState.busy
    readonly property bool isTopPage: root.StackView.view === null || root.StackView.status === StackView.Active

    background: Rectangle {
        color: AppTheme.pageBackground
    }

    RegisterPageState {
        id: pageState
        active: root.isTopPage
    }

    header: AppTopBar {
        titleItem: Label {
            text: AppLocalizations.register
            font: AppTheme.titleLarge
            color: AppTheme.topBarForeground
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
            width: Math.max(0, Math.min(400, scroller.width - 48))
            x: (scroller.width - width) / 2
            y: Math.max(24, (scroller.height - implicitHeight) / 2)
            spacing: 16

            Label {
                Layout.fillWidth: true
                text: AppLocalizations.brandName
                font: AppTheme.headlineLarge
                color: AppTheme.primaryBlue
                horizontalAlignment: Text.AlignHCenter
            }

            Label {
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                text: "创建您的账号"
                font: AppTheme.bodyMedium
                color: AppTheme.foregroundMuted
                horizontalAlignment: Text.AlignHCenter
            }

            FormField {
                Layout.fillWidth: true
                label: "手机号"
                placeholder: "请输入手机号"
                fieldName: "phoneField"
                leadingIcon: MaterialIcons.smartphone
                inputMethodHints: Qt.ImhDialableCharactersOnly
                enabled: !root.busy
                text: pageState.phone
                error: pageState.phoneError
                onEdited: text => pageState.phone = text
            }

            SmsCodeInput {
                Layout.fillWidth: true
                inputState: pageState.smsCode
                text: pageState.code
                error: pageState.codeError
                onEdited: text => pageState.code = text
            }

            FormField {
                Layout.fillWidth: true
                label: "用户名"
                placeholder: "3-20个字符"
                fieldName: "usernameField"
                leadingIcon: MaterialIcons.person
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                enabled: !root.busy
                text: pageState.username
                error: pageState.usernameError
                onEdited: text => pageState.username = text
            }

            FormField {
                Layout.fillWidth: true
                label: AppLocalizations.password
                placeholder: "至少6位"
                fieldName: "passwordField"
                leadingIcon: MaterialIcons.lock
                secret: true
                hidden: pageState.hidePassword
                enabled: !root.busy
                text: pageState.password
                error: pageState.passwordError
                onEdited: text => pageState.password = text
                onToggleHidden: pageState.hidePassword = !pageState.hidePassword
            }

            FormField {
                Layout.fillWidth: true
                label: "确认密码"
                placeholder: "再次输入密码"
                fieldName: "confirmationField"
                leadingIcon: MaterialIcons.lock
                secret: true
                hidden: pageState.hideConfirmation
                enabled: !root.busy
                text: pageState.confirmation
                error: pageState.confirmationError
                onEdited: text => pageState.confirmation = text
                onToggleHidden: pageState.hideConfirmation = !pageState.hideConfirmation
                onAccepted: pageState.submit()
            }

            BusyButton {
                objectName: "registerButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: AppLocalizations.register
                busy: root.busy
                enabled: !root.busy
                onClicked: pageState.submit()
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 0

                Label {
                    text: "已有账号？"
                    font: AppTheme.bodyMedium
                    color: AppTheme.foregroundMuted
                }

                Button {
                    objectName: "loginLinkButton"
                    flat: true
                    text: AppLocalizations.login
                    font: AppTheme.labelLarge
                    Material.foreground: AppTheme.primary
                    enabled: !root.busy
                    onClicked: pageState.onLogin()
                }
            }
        }
    }
}
