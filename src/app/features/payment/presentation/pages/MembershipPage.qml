pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// "/membership" and "/membership/price": the current level, the three plans
// for a chosen period, and buying or renewing one.
Item {
    id: root
    objectName: "membershipPage"

    // The app's router unless a test gives its own.
    property var router: null

    readonly property bool isTopPage: root.StackView.view ? root.StackView.status === StackView.Active : root.visible
    readonly property alias pageState: pageState

    MembershipPageState {
        id: pageState
        active: root.isTopPage
    }

    Component.onDestruction: pageState.close()

    PaymentStatusDialog {
        host: pageState.paymentFlow
    }

    MainScaffold {
        id: scaffold
        anchors.fill: parent
        router: root.router
        title: "会员中心"
        selectedIndex: 3

        body: Item {
            LoadingIndicator {
                objectName: "membershipLoading"
                anchors.centerIn: parent
                visible: pageState.status === MembershipPageState.Loading
            }

            Column {
                objectName: "membershipError"
                anchors.centerIn: parent
                visible: pageState.status === MembershipPageState.Failed
                spacing: 12
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    icon: "\ue000" // error
                    size: 48
                    color: AppTheme.errorRed
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "加载会员信息失败"
                    font: AppTheme.bodyLarge
                    color: AppTheme.foreground
                }
                AppButton {
                    objectName: "membershipRetry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "重试"
                    onClicked: pageState.reload()
                }
            }

            Flickable {
                id: flick
                objectName: "membershipScroll"
                anchors.fill: parent
                visible: pageState.status === MembershipPageState.Loaded
                contentWidth: width
                contentHeight: area.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                ContentArea {
                    id: area
                    width: flick.width
                    maxWidth: 1320

                    Column {
                        id: main
                        spacing: 24

                        readonly property int columns: pageState.gridColumns(main.width, scaffold.mobile)
                        readonly property real cardWidth: pageState.cardWidth(main.width, main.columns)

                        Flow {
                            objectName: "membershipHeader"
                            width: main.width
                            spacing: 12
                            Label {
                                text: "选择会员方案"
                                font: AppTheme.headlineMedium
                                color: AppTheme.foreground
                                height: 40
                                verticalAlignment: Text.AlignVCenter
                                width: Math.max(implicitWidth, main.width - periodToggle.width - 12)
                            }
                            Row {
                                id: periodToggle
                                objectName: "periodToggle"
                                spacing: 4
                                Repeater {
                                    model: [{ key: "month", label: "月度" }, { key: "quarter", label: "季度" },
                                            { key: "year", label: "年度" }]
                                    delegate: Button {
                                        id: periodButton
                                        required property var modelData
                                        readonly property bool selected: pageState.effectivePeriod === periodButton.modelData.key
                                        objectName: "period_" + periodButton.modelData.key
                                        height: 40
                                        enabled: pageState.availablePeriods.indexOf(periodButton.modelData.key) >= 0
                                        text: periodButton.modelData.label
                                        onClicked: pageState.setSelectedPeriod(periodButton.modelData.key)
                                        contentItem: Row {
                                            spacing: 4
                                            Label {
                                                anchors.verticalCenter: parent.verticalCenter
                                                text: periodButton.text
                                                font: AppTheme.labelLarge
                                                color: !periodButton.enabled ? AppTheme.hint
                                                     : periodButton.selected ? AppTheme.foregroundOnPrimary : AppTheme.foreground
                                            }
                                            Rectangle {
                                                visible: periodButton.modelData.key === "year"
                                                anchors.verticalCenter: parent.verticalCenter
                                                width: childrenRect.width + 8
                                                height: childrenRect.height + 2
                                                radius: 4
                                                color: AppTheme.errorRed
                                                Label {
                                                    x: 4
                                                    y: 1
                                                    text: "最优惠"
                                                    font: AppTheme.labelSmall
                                                    color: AppTheme.onColor
                                                }
                                            }
                                        }
                                        background: Rectangle {
                                            radius: AppRadius.medium
                                            color: periodButton.selected ? AppTheme.primary : AppTheme.fieldFill
                                        }
                                    }
                                }
                            }
                        }

                        Rectangle {
                            objectName: "membershipCurrentInfo"
                            width: main.width
                            height: info.implicitHeight + 32
                            radius: AppRadius.medium
                            color: AppTheme.card
                            border.width: 1
                            border.color: AppTheme.planCardBorder
                            Flow {
                                id: info
                                x: 16
                                y: 16
                                width: parent.width - 32
                                spacing: 24
                                Label {
                                    objectName: "currentLevel"
                                    text: pageState.currentLevelText
                                    font: AppTheme.titleMedium
                                    color: AppTheme.foreground
                                }
                                Label {
                                    objectName: "currentExpiry"
                                    text: pageState.expiryText
                                    font: AppTheme.bodyMedium
                                    color: AppTheme.foregroundMuted
                                }
                            }
                        }

                        Flow {
                            objectName: "planGrid"
                            width: main.width
                            spacing: pageState.gridGap
                            Repeater {
                                model: pageState.plans
                                delegate: MembershipPlanCard {
                                    width: main.cardWidth
                                    onBuyRequested: row => pageState.buy(row)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
