pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// One cart line: its tick box, picture, title, spec, unit price, the count
// with minus and plus, "移除", and what the line costs.
AppCard {
    id: card

    required property double cartId
    required property string title
    required property string thumbnail
    required property string spec
    required property int count
    required property string unitPriceText
    required property string payText
    required property bool selected

    signal selectToggled(bool selected)
    signal countRequested(int count)
    signal removeRequested()

    component QtyButton: ToolButton {
        id: qty
        property string glyph
        implicitWidth: 32
        implicitHeight: 32
        font.family: AppTheme.iconFontFamily
        font.pixelSize: 18
        text: qty.glyph
        contentItem: PlainButtonLabel { button: qty }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 12

        CheckBox {
            objectName: "cartLineCheck"
            checked: card.selected
            onClicked: {
                // The box shows the service's tick; the reload after the
                // change sets it, and a failure leaves it as it was.
                const wanted = checked
                checked = Qt.binding(() => card.selected)
                card.selectToggled(wanted)
            }
        }
        StoreThumbnail {
            source: card.thumbnail
            size: 92
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                Layout.fillWidth: true
                text: ServiceText.isolated(card.title)
                clip: true
                font.family: AppTheme.fontFamily
                font.pixelSize: 15
                font.bold: true
                color: AppTheme.foreground
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            Label {
                Layout.fillWidth: true
                visible: card.spec !== ""
                text: card.spec
                font: AppTheme.bodySmall
                color: AppTheme.foregroundMuted
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            Label {
                objectName: "cartLineUnitPrice"
                text: card.unitPriceText
                textFormat: Text.PlainText
                font: AppTheme.bodyMedium
                color: AppTheme.foregroundMuted
            }
            RowLayout {
                spacing: 4
                QtyButton {
                    objectName: "cartLineMinus"
                    glyph: "\ue15b" // remove
                    Accessible.name: "减少"
                    onClicked: card.countRequested(card.count - 1)
                }
                Label {
                    objectName: "cartLineCount"
                    Layout.minimumWidth: 28
                    horizontalAlignment: Text.AlignHCenter
                    text: card.count
                    textFormat: Text.PlainText
                    font: AppTheme.titleSmall
                    color: AppTheme.foreground
                }
                QtyButton {
                    objectName: "cartLinePlus"
                    glyph: "\ue145" // add
                    Accessible.name: "增加"
                    onClicked: card.countRequested(card.count + 1)
                }
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "cartLineRemove"
                    flat: true
                    text: "移除"
                    onClicked: card.removeRequested()
                }
            }
        }
        Label {
            objectName: "cartLinePay"
            // One width on every row, so the column beside it, and its "移除", line up.
            Layout.minimumWidth: 88
            horizontalAlignment: Text.AlignRight
            text: card.payText
            textFormat: Text.PlainText
            font.family: AppTheme.fontFamily
            font.pixelSize: 16
            font.bold: true
            color: AppTheme.foreground
        }
    }
}
