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
                visible: pageState.status === LoadKind.Loading
            }

            Column {
                objectName: "membershipError"
                anchors.centerIn: parent
                visible: pageState.status === LoadKind.Error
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
                visible: pageState.status === LoadKind.Loaded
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
                            PeriodToggle {
                                id: periodToggle
                                effectivePeriod: pageState.effectivePeriod
                                availablePeriods: pageState.availablePeriods
                                onPeriodChosen: period => pageState.setSelectedPeriod(period)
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
                                    textFormat: Text.PlainText
                                    font: AppTheme.titleMedium
                                    color: AppTheme.foreground
                                }
                                Label {
                                    objectName: "currentExpiry"
                                    text: pageState.expiryText
                                    textFormat: Text.PlainText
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
