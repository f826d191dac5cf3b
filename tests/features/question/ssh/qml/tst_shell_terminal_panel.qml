pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Morvane.Test
import Morvane

Item {
    id: root
    width: 1100
    height: 640

    Component {
        id: panelComponent
        ShellTerminalPanel {
            width: 1100
            height: 640
            codeTab: Label {
                objectName: "codeTabContent"
                text: "code"
            }
        }
    }

    SignalSpy { id: messages; target: MessageService; signalName: "requested" }

    TextMetrics {
        id: metrics
    }

    ScaledTestCase {
        name: "ShellTerminalPanel"
        when: windowShown

        // No test here edits the form, so nothing is saved to the stores.
        function makePanel() {
            const panel = createTemporaryObject(panelComponent, root);
            messages.clear();
            return panel;
        }

        function test_connectionBar() {
            const panel = makePanel();
            const chip = findChild(panel, "sshStatusLabel");
            const button = findChild(panel, "sshConnectButton");
            compare(chip.text, "SSH 未连接");
            compare(button.text, "连接");
            verify(button.enabled);
            compare(findChild(panel, "sshIpField").text, "192.168.*.*");
            // The IP twice as wide as the user name and as the password.
            const ipWidth = findChild(panel, "sshIpField").width;
            fuzzyCompare(ipWidth, 2 * findChild(panel, "sshUsernameField").width, 1);
            fuzzyCompare(ipWidth, 2 * findChild(panel, "sshPasswordField").width, 1);
            verify(findChild(panel, "codeTabContent") !== null);

            // The placeholder IP is a host; the empty user name is refused first.
            mouseClick(button);
            compare(messages.count, 1);
            compare(messages.signalArguments[0][0], "Please enter the SSH username");
            compare(messages.signalArguments[0][1], MessageService.Plain);
        }

        function test_passwordEye() {
            const panel = makePanel();
            const field = findChild(panel, "sshPasswordField");
            compare(field.echoMode, TextInput.Password);
            mouseClick(findChild(panel, "sshPasswordEye"));
            compare(field.echoMode, TextInput.Normal);
        }

        function test_typingWithoutSessionShowsTheErrorChip() {
            const panel = makePanel();
            const form = findChild(panel, "sshPasswordField");
            waitForRendering(panel);
            const formX = form.mapToItem(panel, 0, 0).x;
            panel.currentTab = 1;
            const view = findChild(panel, "terminalView");
            tryVerify(() => view.activeFocus);
            keyClick(Qt.Key_X);
            compare(findChild(panel, "sshStatusLabel").text, "SSH 异常");
            compare(findChild(panel, "sshConnectButton").text, "连接");
            // The chip keeps its width, so the form does not move.
            waitForRendering(panel);
            compare(form.mapToItem(panel, 0, 0).x, formX);
        }

        // Every hint of the form shows whole and every button stays inside,
        // a narrow panel putting the buttons on a second row.
        function test_barKeepsItsRoom_data() {
            return [{ tag: "wide", width: 1100 }, { tag: "workspace", width: 640 }, { tag: "phone", width: 360 }];
        }
        function test_barKeepsItsRoom(data) {
            const panel = makePanel();
            panel.width = data.width;
            waitForRendering(panel);
            for (const name of ["sshIpField", "sshUsernameField", "sshPasswordField"]) {
                const field = findChild(panel, name);
                metrics.font = field.font;
                metrics.text = field.placeholderText;
                verify(field.width - field.leftPadding - field.rightPadding >= metrics.advanceWidth, name + " hint fits");
            }
            // A ten-character password shows whole, no dot cut.
            const password = findChild(panel, "sshPasswordField");
            password.text = "0123456789";
            compare(password.contentWidth <= password.width - password.leftPadding - password.rightPadding, true);
            password.text = "";
            for (const name of ["sshConnectButton", "sshCopyButton", "sshStatusChip"]) {
                const item = findChild(panel, name);
                verify(item.mapToItem(panel, item.width, 0).x <= data.width, name + " inside the panel");
            }
        }
    }
}
