pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Morvane

// The editor panel of a shell question: the SSH connection bar, the tabs
// "代码与输出" and "SSH 终端", and the terminal. The page supplies the content
// of the code tab (and, on phones, a row above the bar) and shows the
// snack bars this panel asks for.
Item {
    id: root

    // Content of tab 0: the code editor and the output box.
    property alias codeTab: codeTabSlot.data
    // An optional row above the connection bar (language menu and run button on phones).
    property alias topRow: topRowSlot.data
    property alias currentTab: tabs.currentIndex
    readonly property ShellTerminalController controller: controller
    property bool obscurePassword: true


    readonly property color statusColor: {
        switch (controller.status) {
        case ShellTerminalController.Connecting:
            return AppTheme.warningOrange;
        case ShellTerminalController.Connected:
            return AppTheme.successGreen;
        case ShellTerminalController.Error:
            return AppTheme.errorRed;
        default:
            return AppTheme.idleGrey;
        }
    }
    readonly property string statusText: {
        switch (controller.status) {
        case ShellTerminalController.Connecting:
            return "SSH 连接中";
        case ShellTerminalController.Connected:
            return "SSH 已连接";
        case ShellTerminalController.Error:
            return "SSH 异常";
        default:
            return "SSH 未连接";
        }
    }

    ShellTerminalController {
        id: controller
        terminalView: terminalView
        onShowTerminalTab: tabs.currentIndex = 1
    }

    Component.onCompleted: controller.loadTerminalConnectionPrefs()

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        Item {
            id: topRowSlot
            Layout.fillWidth: true
            Layout.preferredHeight: topRowSlot.childrenRect.height
            visible: topRowSlot.children.length > 0
        }

        // The form and its buttons share a row while the form keeps room for
        // its hints; a narrow panel puts the buttons on a row of their own.
        GridLayout {
            id: bar
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            columns: bar.width >= fields.rowMinimum + barActions.implicitWidth + columnSpacing ? 2 : 1
            columnSpacing: 8
            rowSpacing: 8

            // The IP field is twice as wide as each of the other two, and no
            // field is narrower than its hint: on a phone the IP takes a row of
            // its own above the other two.
            Item {
                id: fields
                Layout.fillWidth: true
                Layout.preferredHeight: fields.stacked ? 2 * ipField.implicitHeight + 8 : ipField.implicitHeight
                readonly property real usernameMinimum: Math.ceil(usernameHint.advanceWidth) + usernameField.leftPadding
                                                        + usernameField.rightPadding + 4
                // Room for the hint and for a usual password's dots.
                readonly property real passwordMinimum: Math.ceil(Math.max(passwordHint.advanceWidth, passwordDots.advanceWidth))
                                                        + passwordField.leftPadding + passwordField.rightPadding + 4
                // The narrowest width the user name and the password each take.
                readonly property real unitMinimum: Math.max(fields.usernameMinimum, fields.passwordMinimum)
                // The narrowest single row, should the buttons take a row of their own.
                readonly property real rowMinimum: 4 * fields.unitMinimum + 16
                readonly property bool stacked: bar.columns === 1 && width < fields.rowMinimum
                // On one row the IP takes two of four parts; stacked, the other two halve their row.
                readonly property real unit: fields.stacked ? Math.max(0, width - 8) / 2 : Math.max(0, width - 16) / 4
                // Stacked on a phone, the password keeps room for its dots.
                readonly property real passwordWidth: Math.max(fields.unit, fields.stacked ? fields.passwordMinimum : 0)

                TextMetrics {
                    id: usernameHint
                    font: usernameField.font
                    text: usernameField.placeholderText
                }
                TextMetrics {
                    id: passwordHint
                    font: passwordField.font
                    text: passwordField.placeholderText
                }
                TextMetrics {
                    id: passwordDots
                    font: passwordField.font
                    text: passwordField.passwordCharacter.repeat(10)
                }

                ShellTextField {
                    id: ipField
                    objectName: "sshIpField"
                    x: 0
                    width: fields.stacked ? fields.width : fields.unit * 2
                    placeholderText: "Target IP"
                    text: controller.ip
                    onTextEdited: controller.ip = text
                }
                ShellTextField {
                    id: usernameField
                    objectName: "sshUsernameField"
                    x: fields.stacked ? 0 : ipField.width + 8
                    y: fields.stacked ? ipField.height + 8 : 0
                    width: fields.stacked ? Math.max(0, fields.width - 8 - fields.passwordWidth) : fields.unit
                    placeholderText: "Username"
                    text: controller.username
                    onTextEdited: controller.username = text
                }
                ShellTextField {
                    id: passwordField
                    objectName: "sshPasswordField"
                    x: usernameField.x + usernameField.width + 8
                    y: usernameField.y
                    width: fields.passwordWidth
                    placeholderText: "Password"
                    echoMode: root.obscurePassword ? TextInput.Password : TextInput.Normal
                    rightPadding: eye.width + 4
                    text: controller.password
                    onTextEdited: controller.password = text

                    ToolButton {
                        id: eye
                        objectName: "sshPasswordEye"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 36
                        height: 36
                        focusPolicy: Qt.NoFocus
                        // A code point, not a ligature name: a button elides its text.
                        contentItem: AppIcon {
                            icon: root.obscurePassword ? "\ue8f4" : "\ue8f5"
                            size: 18
                        }
                        onClicked: root.obscurePassword = !root.obscurePassword
                    }
                }
            }

            RowLayout {
                id: barActions
                Layout.alignment: Qt.AlignRight
                spacing: 8
                Button {
                    id: connectButton
                    objectName: "sshConnectButton"
                    readonly property bool connected: controller.status === ShellTerminalController.Connected
                    readonly property bool connecting: controller.status === ShellTerminalController.Connecting
                    enabled: !connecting
                    text: connected ? "断开" : "连接"
                    leftPadding: 36
                    onClicked: connected ? controller.disconnectTerminal() : controller.connectTerminal()

                    Label {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !connectButton.connecting
                        font.family: "Material Icons"
                        font.pixelSize: 18
                        color: AppTheme.foreground
                        text: connectButton.connected ? "link_off" : "cable"
                    }
                    BusyIndicator {
                        anchors.left: parent.left
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        padding: 0
                        visible: connectButton.connecting
                        running: visible
                    }
                }

                AppButton {
                    objectName: "sshCopyButton"
                    filled: false
                    leftPadding: 16
                    rightPadding: 16
                    topPadding: 8
                    bottomPadding: 8
                    text: "复制选中"
                    focusPolicy: Qt.NoFocus
                    onClicked: controller.copySelectedTerminalText(false)
                }

                Rectangle {
                    objectName: "sshStatusChip"
                    // As wide as the widest status, so a change never moves the form.
                    implicitWidth: Math.ceil(widestStatus.advanceWidth) + 24
                    implicitHeight: 28
                    radius: height / 2
                    color: Qt.alpha(root.statusColor, 0.12)

                    TextMetrics {
                        id: widestStatus
                        font: chipLabel.font
                        text: "SSH 未连接"
                    }

                    Label {
                        id: chipLabel
                        objectName: "sshStatusLabel"
                        anchors.centerIn: parent
                        text: root.statusText
                        textFormat: Text.PlainText
                        color: root.statusColor
                        font.weight: Font.DemiBold
                        font.pixelSize: 13
                    }
                }
            }
        }

        TabBar {
            id: tabs
            objectName: "shellTabs"
            Layout.fillWidth: true
            TabButton {
                text: "代码与输出"
            }
            TabButton {
                objectName: "terminalTabButton"
                text: "SSH 终端"
            }
            onCurrentIndexChanged: {
                if (currentIndex === 1)
                    controller.focusTerminal();
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            Item {
                id: codeTabSlot
            }

            Item {
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 16
                    color: AppTheme.terminalBackground
                    radius: 12

                    TerminalView {
                        id: terminalView
                        objectName: "terminalView"
                        anchors.fill: parent
                        anchors.margins: 16
                        focus: true
                    }
                }
            }
        }
    }

    component ShellTextField: AppTextField {
        dense: true
    }
}
