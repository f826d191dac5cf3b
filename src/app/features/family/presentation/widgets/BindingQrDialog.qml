pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The code a parent scans. Its validity line is written once, when it opens.
AppDialog {
    id: dialog
    objectName: "bindingQrDialog"

    property string code
    property string qrData
    property int minutes

    signal copyRequested(string code)

    function show(code: string, qrData: string, minutes: int) {
        dialog.code = code
        dialog.qrData = qrData
        dialog.minutes = minutes
        dialog.open()
    }

    title: "待扫码二维码"
    width: 280 + 2 * padding
    padding: 20
    initialFocus: closeButton

    contentItem: Column {
        spacing: 16

        Label {
            width: 280
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "请让家长端小程序扫一扫完成绑定"
            font: AppTheme.bodyMedium
            color: AppTheme.foreground
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 236
            height: 236
            radius: AppRadius.medium
            color: AppTheme.qrBackground
            border.width: 1
            border.color: AppTheme.shellSubtleText
            QrCodeView {
                objectName: "bindingQrCode"
                anchors.centerIn: parent
                size: 220
                text: dialog.qrData
            }
        }
        Label {
            objectName: "bindingQrValidity"
            width: 280
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "有效期 10 分钟（剩余约 " + dialog.minutes + " 分钟）"
            textFormat: Text.PlainText
            font: AppTheme.bodySmall
            color: AppTheme.foregroundMuted
        }
    }

    footer: DialogButtons {
        Button {
            objectName: "bindingQrCopyButton"
            text: "复制邀请码"
            flat: true
            font: AppTheme.labelLarge
            onClicked: dialog.copyRequested(dialog.code)
        }
        Button {
            id: closeButton
            objectName: "bindingQrCloseButton"
            text: "关闭"
            flat: true
            font: AppTheme.labelLarge
            onClicked: dialog.close()
        }
    }
}
