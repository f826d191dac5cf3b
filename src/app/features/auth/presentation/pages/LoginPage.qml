pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Morvane

// Signs a learner in with an account name and a password; leads to
// registration and password reset.
Page {
    id: root
    objectName: "loginPage"

    readonly property LoginPageState loginState: pageState
    readonly property bool busy: pageState.busy
    readonly property bool isTopPage: root.StackView.view === null || root.StackView.status === StackView.Active

    readonly property string lockIcon: "\ue897"
    readonly property string visibilityIcon: "\ue8f4"
    readonly property string visibilityOffIcon: "\ue8f5"

    background: Rectangle {
        color: AppTheme.pageBackground
    }

    LoginPageState {
        id: pageState
        active: root.isTopPage
    }

    header: AppTopBar {
        titleItem: Label {
            objectName: "loginTitle"
            text: AppLocalizations.login
            font: AppTheme.titleLarge
            color: AppTheme.topBarForeground
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }

    Flickable {
        id: scroller
        objectName: "loginScroller"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: Math.max(height, form.implicitHeight + 48)
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: form
            objectName: "loginForm"
            width: Math.max(0, Math.min(400, scroller.width - 48))
            x: (scroller.width - width) / 2
            y: Math.max(24, (scroller.height - implicitHeight) / 2)
            spacing: 0

            Label {
                objectName: "brandHeading"
                Layout.fillWidth: true
                Layout.bottomMargin: 32
                text: AppLocalizations.brandName
                font: AppTheme.headlineLarge
                color: AppTheme.primaryBlue
                horizontalAlignment: Text.AlignHCenter
            }

            Label {
                Layout.bottomMargin: 6
                text: AppLocalizations.account
                font: AppTheme.labelLarge
                color: AppTheme.foregroundMuted
            }

            AppTextField {
                id: accountField
                objectName: "accountField"
                Layout.fillWidth: true
                leftPadding: 48
                placeholderText: AppLocalizations.accountHint
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                enabled: !root.busy
                text: pageState.account
                onTextChanged: pageState.account = text
                onAccepted: passwordField.forceActiveFocus()

                AppIcon {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    icon: MaterialIcons.person
                    size: 22
                }
            }

            Label {
                objectName: "accountError"
                Layout.fillWidth: true
                Layout.topMargin: 4
                Layout.leftMargin: 16
                visible: text !== ""
                text: pageState.accountError
                textFormat: Text.PlainText
                font: AppTheme.bodySmall
                color: AppTheme.errorRed
            }

            Label {
                Layout.topMargin: 16
                Layout.bottomMargin: 6
                text: AppLocalizations.password
                font: AppTheme.labelLarge
                color: AppTheme.foregroundMuted
            }

            AppTextField {
                id: passwordField
                objectName: "passwordField"
                Layout.fillWidth: true
                leftPadding: 48
                rightPadding: 48
                echoMode: pageState.hidePassword ? TextInput.Password : TextInput.Normal
                inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                enabled: !root.busy
                text: pageState.password
                onTextChanged: pageState.password = text
                onAccepted: pageState.submit()

                AppIcon {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    icon: root.lockIcon
                    size: 22
                }

                ToolButton {
                    objectName: "passwordVisibilityButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    focusPolicy: Qt.NoFocus
                    enabled: !root.busy
                    contentItem: AppIcon {
                        icon: pageState.hidePassword ? root.visibilityOffIcon : root.visibilityIcon
                        size: 22
                    }
                    onClicked: pageState.hidePassword = !pageState.hidePassword
                }
            }

            Label {
                objectName: "passwordError"
                Layout.fillWidth: true
                Layout.topMargin: 4
                Layout.leftMargin: 16
                visible: text !== ""
                text: pageState.passwordError
                textFormat: Text.PlainText
                font: AppTheme.bodySmall
                color: AppTheme.errorRed
            }

            CheckBox {
                objectName: "rememberCheckBox"
                Layout.topMargin: 8
                Layout.leftMargin: -8
                text: "记住用户名"
                font: AppTheme.bodyMedium
                enabled: !root.busy
                checked: pageState.rememberAccount
                onToggled: pageState.toggleRememberAccount(checked)
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: -8
                spacing: 0

                CheckBox {
                    objectName: "consentCheckBox"
                    // No label of its own: keeps its box in line with the one above.
                    spacing: 0
                    enabled: !root.busy
                    checked: pageState.consent
                    onToggled: pageState.consent = checked
                }

                Label {
                    text: "我已阅读并同意"
                    font: AppTheme.bodyMedium
                    color: root.busy ? AppTheme.hint : AppTheme.foreground
                }

                Label {
                    objectName: "privacyLink"
                    // The title alone underlined: a full-width bracket draws
                    // its blank half inside the line.
                    text: "《<u>隐私协议</u>》"
                    textFormat: Text.StyledText
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.bodyMedium.pixelSize
                    color: AppTheme.primaryBlue
                    // Not while signing in: the redirect would show the splash screen instead.
                    enabled: !root.busy
                    opacity: enabled ? 1 : 0.38

                    MouseArea {
                        objectName: "privacyLinkArea"
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: pageState.openPrivacyAgreement()
                    }
                }

                Item {
                    Layout.fillWidth: true
                }
            }

            Button {
                objectName: "forgotPasswordButton"
                Layout.alignment: Qt.AlignRight
                flat: true
                text: AppLocalizations.forgotPassword
                font: AppTheme.labelLarge
                Material.foreground: AppTheme.primary
                enabled: !root.busy
                onClicked: pageState.openForgotPassword()
            }

            BusyButton {
                id: loginButton
                objectName: "loginButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: AppLocalizations.login
                busy: root.busy
                enabled: !root.busy
                onClicked: pageState.submit()
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 16
                spacing: 0

                Label {
                    text: AppLocalizations.noAccount
                    font: AppTheme.bodyMedium
                    color: AppTheme.foregroundMuted
                }

                Button {
                    objectName: "registerButton"
                    flat: true
                    text: AppLocalizations.register
                    font: AppTheme.labelLarge
                    Material.foreground: AppTheme.primary
                    enabled: !root.busy
                    onClicked: pageState.openRegister()
                }
            }
        }
    }
}
