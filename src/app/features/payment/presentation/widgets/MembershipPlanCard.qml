pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// One membership tier for the chosen period: price, what is paid, the buy
// button, the benefits and the expiry.
Rectangle {
    id: card
    objectName: "membershipPlanCard"

    required property int index
    required property string tier
    required property string heading
    required property string badge
    required property string priceText
    required property string priceCaption
    required property string saveTag
    required property string payableText
    required property int buttonKind
    required property string buttonText
    required property bool buttonEnabled
    required property bool buttonBusy
    required property var benefits
    required property string expiryText
    required property bool current
    required property string icon

    signal buyRequested(int row)

    readonly property color tierColor: card.tier === "svip" ? AppTheme.tierSvip
                                     : card.tier === "vip" ? AppTheme.tierVip : AppTheme.tierFree
    readonly property bool filled: card.buttonKind === MembershipPageState.Renew
                                   || card.buttonKind === MembershipPageState.Join

    implicitHeight: column.implicitHeight + 48
    radius: AppRadius.large
    color: AppTheme.card
    border.width: card.current ? 2 : 1
    border.color: card.current ? card.tierColor : AppTheme.planCardBorder

    Column {
        id: column
        x: 24
        y: 24
        width: card.width - 48
        spacing: 12

        Row {
            spacing: 8
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                icon: card.icon
                size: 24
                color: card.tierColor
            }
            Label {
                objectName: "planHeading"
                anchors.verticalCenter: parent.verticalCenter
                text: card.heading
                textFormat: Text.PlainText
                font: AppTheme.titleLarge
                color: AppTheme.foreground
            }
            TierBadge {
                anchors.verticalCenter: parent.verticalCenter
                text: card.badge
                tint: card.tierColor
            }
        }

        Row {
            spacing: 8
            Label {
                objectName: "planPrice"
                text: card.priceText
                textFormat: Text.PlainText
                font: AppTheme.displayMedium
                color: card.tierColor
            }
            Label {
                objectName: "planPriceCaption"
                anchors.baseline: parent.children[0].baseline
                text: card.priceCaption
                textFormat: Text.PlainText
                font: AppTheme.bodyMedium
                color: AppTheme.foregroundMuted
            }
        }

        Row {
            spacing: 8
            visible: card.tier !== "free"
            Rectangle {
                visible: card.saveTag !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: saveLabel.implicitWidth + 12
                height: saveLabel.implicitHeight + 4
                radius: 4
                color: AppTheme.errorRed
                Label {
                    id: saveLabel
                    objectName: "planSaveTag"
                    anchors.centerIn: parent
                    text: card.saveTag
                    textFormat: Text.PlainText
                    font: AppTheme.labelSmall
                    color: AppTheme.onColor
                }
            }
            Label {
                objectName: "planPayable"
                anchors.verticalCenter: parent.verticalCenter
                text: card.payableText
                textFormat: Text.PlainText
                font: AppTheme.bodyMedium
                color: AppTheme.foreground
            }
        }

        Button {
            id: action
            objectName: "planButton"
            width: column.width
            height: 44
            enabled: card.filled && card.buttonEnabled
            text: card.buttonText
            onClicked: card.buyRequested(card.index)
            contentItem: Item {
                Label {
                    anchors.centerIn: parent
                    visible: !card.buttonBusy
                    text: action.text
                    textFormat: Text.PlainText
                    font: AppTheme.labelLarge
                    color: card.filled ? (action.enabled ? AppTheme.onColor : AppTheme.hint) : AppTheme.foregroundMuted
                }
                ButtonSpinner {
                    objectName: "planButtonSpinner"
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    visible: card.buttonBusy
                    color: AppTheme.onColor
                }
            }
            background: Rectangle {
                radius: AppRadius.medium
                color: !card.filled ? "transparent"
                     : action.enabled || card.buttonBusy ? card.tierColor : AppTheme.fieldFill
                border.width: card.filled ? 0 : 1
                border.color: AppTheme.planCardBorder
            }
        }

        Label {
            text: "权益"
            font: AppTheme.titleSmall
            color: AppTheme.foreground
        }
        Repeater {
            model: card.benefits
            delegate: Row {
                id: benefitRow
                required property string modelData
                spacing: 8
                width: column.width
                AppIcon {
                    icon: card.tier === "svip" ? MaterialIcons.workspacePremium
                        : card.tier === "vip" ? "\ue838" // star
                        : "\ue5ca" // check
                    size: 16
                    color: card.tierColor
                }
                Label {
                    objectName: "planBenefit"
                    width: benefitRow.width - 24
                    wrapMode: Text.Wrap
                    text: benefitRow.modelData
                    textFormat: Text.PlainText
                    font: AppTheme.bodyMedium
                    color: AppTheme.foreground
                }
            }
        }

        AppDivider {
            width: column.width
        }
        Row {
            spacing: 8
            Label {
                text: "到期时间"
                font: AppTheme.bodySmall
                color: AppTheme.foregroundMuted
            }
            Label {
                objectName: "planExpiry"
                text: card.expiryText
                textFormat: Text.PlainText
                font: AppTheme.bodySmall
                color: AppTheme.foreground
            }
        }
    }
}
