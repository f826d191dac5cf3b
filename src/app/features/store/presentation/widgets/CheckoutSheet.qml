pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// "确认下单": the coupon code and the buyer message; "创建订单" hands both
// on, trimmed. What was typed stays for the next opening until `clear`,
// which the page calls once an order is created, so a failed order loses
// nothing.
AppDialog {
    id: sheet

    property string addressText

    signal submitted(string couponCode, string buyerMessage)

    function clear() {
        couponField.text = ""
        messageField.text = ""
    }

    objectName: "checkoutSheet"
    title: "确认下单"
    width: Math.min(520, (parent ? parent.width : 520) - 32)
    initialFocus: couponField

    ColumnLayout {
        width: parent.width
        spacing: 12
        Label {
            objectName: "checkoutAddressText"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: sheet.addressText
            font: AppTheme.bodyMedium
            color: AppTheme.foreground
        }
        Label {
            text: "优惠码"
            font: AppTheme.labelMedium
            color: AppTheme.foregroundMuted
        }
        TextField {
            id: couponField
            objectName: "couponField"
            Layout.fillWidth: true
            placeholderText: "没有可不填"
        }
        Label {
            text: "买家留言"
            font: AppTheme.labelMedium
            color: AppTheme.foregroundMuted
        }
        ScrollView {
            Layout.fillWidth: true
            // Two to four lines high.
            Layout.preferredHeight: Math.min(Math.max(messageField.implicitHeight, 72), 120)
            MultiLineField {
                id: messageField
                objectName: "buyerMessageField"
                placeholderText: "选填，最多 500 字"
                wrapMode: TextEdit.Wrap
            }
        }
    }

    footer: DialogButtons {
        topPadding: 12
        bottomPadding: 12
        spacing: 8
        Button {
            objectName: "checkoutCancelButton"
            text: "取消"
            flat: true
            onClicked: sheet.close()
        }
        Button {
            objectName: "store-cart-create-order-button"
            text: "创建订单"
            onClicked: {
                sheet.close()
                sheet.submitted(couponField.text.trim(), messageField.text.trim())
            }
        }
    }
}
