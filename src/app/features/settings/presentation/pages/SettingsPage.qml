pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Morvane

// "/settings": theme, default language, editor font size, the service
// links, the version tile and sign-out, in the signed-in shell.
MainScaffold {
    id: root
    objectName: "settingsPage"

    title: AppLocalizations.settings
    selectedIndex: 4

    readonly property SettingsPageState settings: pageState

    SettingsPageState {
        id: pageState
        onWechatQrReady: imageUrl => {
            qrDialog.imageUrl = imageUrl
            qrDialog.open()
        }
    }

    titleItem: RowLayout {
        spacing: 4

        ToolButton {
            objectName: "settingsBackButton"
            visible: root.navigator().canPop
            contentItem: AppIcon {
                icon: MaterialIcons.arrowBack
                color: AppTheme.topBarForeground
            }
            onClicked: root.navigator().pop()
        }

        Label {
            Layout.fillWidth: true
            text: root.title
            textFormat: Text.PlainText
            font: AppTheme.titleLarge
            color: AppTheme.topBarForeground
            elide: Text.ElideRight
        }
    }

    body: Flickable {
        id: scroller
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: list.implicitHeight + 32
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: list
            x: 16
            y: 16
            width: Math.min(scroller.width - 32, 720)
            spacing: 0

            SettingsRow {
                title: "主题模式"
                PlainComboBox {
                    objectName: "themeModeBox"
                    width: 140
                    textRole: "label"
                    valueRole: "mode"
                    readonly property var choices: [
                        { label: "跟随系统", mode: ThemeModeNotifier.System },
                        { label: "浅色", mode: ThemeModeNotifier.Light },
                        { label: "深色", mode: ThemeModeNotifier.Dark }
                    ]
                    model: choices
                    // Not indexOfValue: bound before the model is set, it would stay -1
                    // until the preferences arrive, and for ever when they fail.
                    currentIndex: choices.findIndex(choice => choice.mode === pageState.themeMode)
                    onActivated: pageState.saveThemeMode(currentValue)
                }
            }

            SettingsRow {
                title: "默认编程语言"

                ProgressBar {
                    width: 140
                    anchors.verticalCenter: parent.verticalCenter
                    visible: pageState.languagesLoading
                    indeterminate: true
                }

                Label {
                    objectName: "languagesFailed"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: pageState.languagesFailed
                    text: "加载失败"
                    font: AppTheme.bodyMedium
                    color: AppTheme.errorRed
                }

                PlainComboBox {
                    objectName: "defaultLanguageBox"
                    width: 160
                    visible: !pageState.languagesLoading && !pageState.languagesFailed
                    textRole: "name"
                    valueRole: "id"
                    model: pageState.languages
                    currentIndex: pageState.selectedLanguage
                    onActivated: pageState.saveDefaultLang(currentValue)
                }
            }

            SettingsRow {
                title: "编辑器字体大小"
                subtitle: "当前 " + pageState.fontSizeChoice

                PlainComboBox {
                    objectName: "fontSizeBox"
                    width: 100
                    model: pageState.fontSizeChoices
                    currentIndex: pageState.fontSizeChoiceIndex
                    onActivated: pageState.saveEditorFontSize(currentValue)
                }
            }

            SettingsRow {
                objectName: "membershipEntry"
                title: "会员中心"
                chevron: true
                onClicked: root.navigator().push("/membership")
            }

            SettingsRow {
                objectName: "feedbackEntry"
                title: "意见反馈"
                chevron: true
                onClicked: root.navigator().push("/feedback")
            }

            SettingsRow {
                objectName: "newsEntry"
                title: "公告"
                chevron: true
                onClicked: root.navigator().push("/news")
            }

            SettingsRow {
                objectName: "wechatEntry"
                title: "微信客服"
                chevron: true
                onClicked: pageState.showWechatKfUrl()
            }

            SettingsRow {
                objectName: "versionTile"
                title: pageState.versionTitle
                subtitle: pageState.versionSubtitle
                chevron: pageState.canUpgrade
                tappable: pageState.versionState !== SettingsPageState.VersionLoading
                onClicked: pageState.tapVersionTile()

                BusyIndicator {
                    width: 24
                    height: 24
                    anchors.verticalCenter: parent.verticalCenter
                    visible: pageState.versionState === SettingsPageState.VersionLoading
                    running: visible
                }

                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: pageState.versionState === SettingsPageState.VersionFailed
                    icon: MaterialIcons.refresh
                }

                Label {
                    objectName: "versionMark"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: pageState.versionState === SettingsPageState.VersionLoaded
                    text: pageState.canUpgrade ? "可升级" : "已是最新"
                    font: AppTheme.labelLarge
                    color: pageState.canUpgrade ? AppTheme.errorRed : AppTheme.foregroundMuted
                }
            }

            AppDivider {
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.bottomMargin: 8
            }

            SettingsRow {
                objectName: "signOutEntry"
                title: "退出登录"
                titleColor: AppTheme.errorRed
                leadingIcon: MaterialIcons.logout
                leadingColor: AppTheme.errorRed
                tappable: true
                onClicked: pageState.signOut()
            }
        }
    }

    AppDialog {
        id: qrDialog
        objectName: "wechatQrDialog"

        property string imageUrl

        title: "微信客服"
        initialFocus: qrClose

        Item {
            implicitWidth: 220
            implicitHeight: 220

            Label {
                anchors.centerIn: parent
                visible: qrDialog.imageUrl === ""
                text: "暂未配置客服二维码"
                font: AppTheme.bodyMedium
                color: AppTheme.foregroundMuted
            }

            Image {
                id: qrImage
                objectName: "wechatQrImage"
                anchors.fill: parent
                visible: qrDialog.imageUrl !== ""
                source: qrDialog.imageUrl
                sourceSize.width: 440
                sourceSize.height: 440
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }

            BusyIndicator {
                anchors.centerIn: parent
                visible: qrImage.visible && qrImage.status === Image.Loading
                running: visible
            }

            AppIcon {
                anchors.centerIn: parent
                visible: qrImage.visible && qrImage.status === Image.Error
                icon: MaterialIcons.brokenImage
                size: 48
            }
        }

        footer: DialogButtonBox {
            Button {
                id: qrClose
                objectName: "wechatQrClose"
                text: "关闭"
                flat: true
                onClicked: qrDialog.close()
            }
        }
    }
}
