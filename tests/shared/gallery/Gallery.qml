pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Morvane

// Every shared control in one frame, for screenshots in both themes.
Item {
    id: gallery

    property alias snackBar: snackBar

    Material.theme: AppTheme.isDark ? Material.Dark : Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary
    Material.background: AppTheme.pageBackground
    Material.foreground: AppTheme.foreground

    AppScaffold {
        id: scaffold
        anchors.fill: parent
        title: "控件一览"
        selectedIndex: 1
        user: ({ nickname: "小明", avatarUrl: "", vipLevel: "svip" })
        score: 1280
        actions: [
            NotificationBadge { count: 7 }
        ]
        floatingActionButton: RoundButton {
            text: "+"
            highlighted: true
            font.pixelSize: 22
        }

        body: Flickable {
            contentHeight: content.implicitHeight
            clip: true

            ContentArea {
                id: content
                width: parent.width
                maxWidth: 960

                ColumnLayout {
                    spacing: 16

                    AppCard {
                        Layout.fillWidth: true

                        ColumnLayout {
                            anchors.fill: parent
                            spacing: 8

                            Label { text: "Display 32 显示"; font: AppTheme.displayLarge; color: AppTheme.foreground }
                            Label { text: "Headline 20 标题"; font: AppTheme.headlineMedium; color: AppTheme.foreground }
                            Label { text: "Title 16 小标题"; font: AppTheme.titleMedium; color: AppTheme.foreground }
                            Label { text: "Body 14 正文内容"; font: AppTheme.bodyMedium; color: AppTheme.foreground }
                            Label { text: "Label 12 说明文字"; font: AppTheme.labelMedium; color: AppTheme.foregroundMuted }
                        }
                    }

                    AppCard {
                        Layout.fillWidth: true

                        RowLayout {
                            anchors.fill: parent
                            spacing: 20

                            VipAvatar { level: "free"; displayName: "alice"; radius: 20 }
                            VipAvatar { level: "vip"; displayName: "bob"; radius: 20; showBadge: true }
                            VipAvatar { level: "svip"; displayName: "小红"; radius: 20; showBadge: true }
                            VipAvatar { level: "svip"; displayName: "😀 emoji"; radius: 28; showBadge: true }
                            NotificationBadge { count: 0 }
                            NotificationBadge { count: 99 }
                            NotificationBadge { count: 120 }
                            LoadingIndicator { Layout.preferredWidth: 48; Layout.preferredHeight: 48 }
                            Item { Layout.fillWidth: true }
                        }
                    }

                    AppCard {
                        Layout.fillWidth: true

                        ColumnLayout {
                            anchors.fill: parent
                            spacing: 12

                            AppTextField { Layout.fillWidth: true; placeholderText: "请输入账号" }
                            AppTextField {
                                objectName: "focusedField"
                                Layout.fillWidth: true
                                text: "已聚焦的输入框"
                            }
                            AppTextField { Layout.fillWidth: true; enabled: false; text: "不可用" }
                            AppDivider { Layout.fillWidth: true }

                            RowLayout {
                                spacing: 12
                                AppButton { text: "登录" }
                                AppButton { text: "次要按钮"; filled: false }
                                AppButton { text: "不可用"; enabled: false }
                            }
                        }
                    }
                }
            }
        }
    }

    SnackBarHost {
        id: snackBar
        anchors.fill: parent
    }
}
