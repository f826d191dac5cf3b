pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// One order in the list; a tap opens it.
AppCard {
    id: card

    required property double orderId
    required property string title
    required property string nsText
    required property string amountText
    required property string statusText
    required property int orderState
    required property string progressText

    signal tapped()

    TapHandler {
        onTapped: card.tapped()
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Label {
                objectName: "orderTitle"
                Layout.fillWidth: true
                text: ServiceText.isolated(card.title)
                clip: true
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: AppTheme.fontFamily
                font.pixelSize: 16
                font.bold: true
                color: AppTheme.foreground
            }
            StatusPill {
                objectName: "orderStatusPill"
                text: card.statusText
                orderState: card.orderState
            }
        }
        Label {
            text: card.nsText
            textFormat: Text.PlainText
            font: AppTheme.bodyMedium
            color: AppTheme.foregroundMuted
        }
        Label {
            text: card.amountText
            textFormat: Text.PlainText
            font: AppTheme.bodyMedium
            color: AppTheme.foreground
        }
        Label {
            objectName: "orderProgress"
            Layout.fillWidth: true
            text: card.progressText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: AppTheme.bodySmall
            color: AppTheme.foregroundMuted
        }
    }
}
