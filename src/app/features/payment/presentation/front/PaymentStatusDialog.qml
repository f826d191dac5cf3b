pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Morvane

// The WeChat Pay dialog of a payment flow, the payment feature's front for
// other features' QML: open while its host holds a dialog state, closed only
// by its close icon, its "关闭" button, Escape (as the close icon) or itself.
// It opens with the keyboard on the close icon.
//
//   PaymentStatusDialog { host: pageState.paymentFlow }
Popup {
    id: dialog
    objectName: "paymentStatusDialog"

    property PaymentFlowHost host: null
    readonly property PaymentStatusController controller: dialog.host ? dialog.host.dialog : null
    // The window's size, whatever item the popup ends up in.
    readonly property real windowWidth: flick.Window.width
    readonly property real windowHeight: flick.Window.height
    // 220 when the window's shorter side is at least 700, else 180.
    readonly property int qrSide: Math.min(dialog.windowWidth, dialog.windowHeight) >= 700 ? 220 : 180
    readonly property int uiState: dialog.controller ? dialog.controller.uiState : PaymentStatusController.Waiting
    readonly property string codeUrl: dialog.controller ? dialog.controller.codeUrl : ""

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    Overlay.modal: Scrim {}
    closePolicy: Popup.NoAutoClose
    focus: true
    onAboutToShow: closeIcon.forceActiveFocus(Qt.TabFocusReason)
    padding: 0
    width: Math.min(460, (dialog.windowWidth > 0 ? dialog.windowWidth : 492) - 32)
    height: Math.min(content.implicitHeight, dialog.windowHeight > 0 ? dialog.windowHeight * 0.88 : content.implicitHeight)

    onControllerChanged: dialog.controller ? dialog.open() : dialog.close()

    background: Rectangle {
        color: AppTheme.card
        radius: AppRadius.large
    }

    Flickable {
        id: flick
        objectName: "paymentDialogScroll"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Keys.onEscapePressed: dialog.controller?.close()

        Column {
            id: content
            width: flick.width
            padding: 24
            spacing: 12

            Item {
                width: content.width - 2 * content.padding
                height: 40
                Label {
                    anchors.centerIn: parent
                    text: "微信支付"
                    font: AppTheme.headlineSmall
                    color: AppTheme.foreground
                }
                ToolButton {
                    id: closeIcon
                    objectName: "paymentCloseIcon"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    font.family: AppTheme.iconFontFamily
                    font.pixelSize: 22
                    text: "\ue5cd" // close
                    Accessible.name: "关闭"
                    ToolTip.visible: hovered
                    ToolTip.text: "关闭"
                    onClicked: dialog.controller?.close()
                }
            }

            Label {
                objectName: "paymentTitle"
                width: content.width - 2 * content.padding
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: dialog.controller ? dialog.controller.productTitle : ""
                textFormat: Text.PlainText
                font: AppTheme.titleMedium
                color: AppTheme.foreground
            }

            Label {
                objectName: "paymentAmount"
                width: content.width - 2 * content.padding
                horizontalAlignment: Text.AlignHCenter
                text: dialog.controller ? dialog.controller.amountText : ""
                textFormat: Text.PlainText
                font: AppTheme.displayMedium
                color: AppTheme.paymentSuccess
            }

            Rectangle {
                objectName: "paymentQrPanel"
                anchors.horizontalCenter: parent.horizontalCenter
                width: dialog.qrSide
                height: dialog.qrSide
                radius: AppRadius.medium
                color: AppTheme.qrBackground

                QrCodeView {
                    objectName: "paymentQrCode"
                    anchors.fill: parent
                    anchors.margins: 4
                    visible: dialog.codeUrl !== ""
                    size: dialog.qrSide - 8
                    text: dialog.codeUrl
                }
                BusyIndicator {
                    objectName: "paymentQrSpinner"
                    anchors.centerIn: parent
                    visible: dialog.codeUrl === ""
                    running: visible
                    Material.accent: AppTheme.paymentSuccess
                }
            }

            Label {
                width: content.width - 2 * content.padding
                horizontalAlignment: Text.AlignHCenter
                text: "打开微信 · 扫一扫完成支付"
                font: AppTheme.bodyLarge
                color: AppTheme.foreground
            }
            Label {
                objectName: "paymentMembershipNote"
                width: content.width - 2 * content.padding
                visible: dialog.controller ? dialog.controller.opensMembership : false
                horizontalAlignment: Text.AlignHCenter
                text: "支付成功后将自动开通会员"
                font: AppTheme.bodySmall
                color: AppTheme.foregroundMuted
            }

            Label {
                objectName: "paymentOrderNumber"
                width: content.width - 2 * content.padding
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WrapAnywhere
                text: "订单号：" + (dialog.controller ? dialog.controller.trxNo : "")
                textFormat: Text.PlainText
                font: AppTheme.bodySmall
                color: AppTheme.foregroundMuted
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: dialog.controller?.copyOrderNumber()
                }
            }

            Button {
                objectName: "paymentCopyLinkButton"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: dialog.codeUrl !== ""
                flat: true
                text: "无法扫码？点击此处发送到微信"
                font: AppTheme.labelLarge
                Material.foreground: AppTheme.primaryBlue
                onClicked: dialog.controller?.copyPayLink()
            }

            Row {
                objectName: "paymentStatusRow"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                ButtonSpinner {
                    objectName: "paymentQuerySpinner"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    visible: !!dialog.controller && dialog.controller.querying
                             && dialog.uiState !== PaymentStatusController.Success
                    color: statusLabel.color
                }
                Label {
                    id: statusLabel
                    objectName: "paymentStatusText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: dialog.controller ? dialog.controller.statusText : ""
                    textFormat: Text.PlainText
                    font: AppTheme.bodyMedium
                    color: dialog.uiState === PaymentStatusController.Success ? AppTheme.paymentSuccess
                         : dialog.uiState === PaymentStatusController.Waiting ? AppTheme.paymentWaiting
                         : AppTheme.errorRed
                    Behavior on text {
                        SequentialAnimation {
                            NumberAnimation { target: statusLabel; property: "opacity"; to: 0; duration: 80 }
                            PropertyAction {}
                            NumberAnimation { target: statusLabel; property: "opacity"; to: 1; duration: 80 }
                        }
                    }
                }
            }

            Label {
                objectName: "paymentErrorText"
                width: content.width - 2 * content.padding
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                visible: dialog.uiState === PaymentStatusController.Error
                text: dialog.controller ? dialog.controller.errorText : ""
                textFormat: Text.PlainText
                font: AppTheme.bodySmall
                color: AppTheme.errorRed
            }

            AppButton {
                objectName: "paymentCloseButton"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: dialog.uiState === PaymentStatusController.Failed
                filled: false
                text: "关闭"
                onClicked: dialog.controller?.close()
            }
        }
    }
}
