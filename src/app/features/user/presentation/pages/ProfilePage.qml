pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Shapes
import Morvane

// The profile hub at "/me": who is signed in, every personal area of the
// app, and signing out. Everything shown comes from the session.
MainScaffold {
    id: root
    objectName: "profilePage"

    title: "个人中心"
    selectedIndex: 4

    readonly property AuthNotifier auth: AuthProviders.authProvider
    readonly property bool signedIn: root.auth.kind === AuthNotifier.Authenticated
    readonly property user shownUser: root.auth.user
    readonly property AppRouter activeRouter: root.navigator()
    readonly property alias logoutDialog: logoutDialog

    readonly property var sections: [
        [{ title: "编辑资料", icon: UserIcons.edit, location: "/me/edit" },
         { title: "修改密码", icon: UserIcons.lockOutline, location: "/me/password" }],
        [{ title: "商城", icon: UserIcons.storefront, location: "/store" },
         { title: "购物车", icon: UserIcons.shoppingCart, location: "/store/cart" },
         { title: "我的订单", icon: UserIcons.receiptLong, location: "/store/orders" },
         { title: "收货地址", icon: UserIcons.locationOn, location: "/store/addresses" }],
        [{ title: "家庭绑定", icon: UserIcons.family, location: "/family" },
         { title: "徽章墙", icon: UserIcons.trophy, location: "/badges" },
         { title: "我的收藏", icon: UserIcons.bookmarkBorder, location: "/me/favorites" }],
        [{ title: "公告", icon: UserIcons.bell, location: "/news" },
         { title: "意见反馈", icon: UserIcons.feedback, location: "/feedback" },
         { title: "设置", icon: UserIcons.settings, location: "/settings" }]
    ]

    function open(location: string) {
        root.activeRouter.push(location)
    }

    function confirmLogout() {
        logoutDialog.open()
    }

    ProfilePageState {
        id: pageState
        router: root.router
    }

    body: Item {
        // buildLoginPrompt
        Column {
            objectName: "loginPrompt"
            visible: !root.signedIn
            anchors.centerIn: parent
            spacing: 16

            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                icon: UserIcons.personOutline
                size: 80
                color: AppTheme.hint
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "请先登录"
                font: AppTheme.titleMedium
                color: AppTheme.foregroundMuted
            }
            AppButton {
                objectName: "loginButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: AppLocalizations.login
                onClicked: root.open("/login")
            }
        }

        // buildContent
        Flickable {
            id: scroller
            objectName: "profileContent"
            visible: root.signedIn
            anchors.fill: parent
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: width
            contentHeight: content.implicitHeight + 32
            ScrollBar.vertical: ScrollBar {}

            // A row or button reached by Tab scrolls into view.
            readonly property Item focusedItem: scroller.Window.activeFocusItem
            onFocusedItemChanged: scroller.reveal(scroller.focusedItem)

            function reveal(item: Item) {
                let inside = item
                while (inside && inside !== content)
                    inside = inside.parent
                if (!inside)
                    return
                const top = item.mapToItem(scroller.contentItem, 0, 0).y
                const bottom = top + item.height
                const margin = 16
                if (top - margin < scroller.contentY)
                    scroller.contentY = Math.max(0, top - margin)
                else if (bottom + margin > scroller.contentY + scroller.height)
                    scroller.contentY = Math.min(scroller.contentHeight - scroller.height, bottom + margin - scroller.height)
            }

            ColumnLayout {
                id: content
                width: Math.min(720, scroller.width - 32)
                x: (scroller.width - width) / 2
                y: 16
                spacing: 16

                Item {
                    objectName: "profileHeader"
                    Layout.fillWidth: true
                    implicitHeight: headerColumn.implicitHeight + 48

                    Shape {
                        anchors.fill: parent
                        ShapePath {
                            strokeWidth: 0
                            strokeColor: "transparent"
                            fillGradient: LinearGradient {
                                x1: 0; y1: 0
                                x2: content.width; y2: headerColumn.implicitHeight + 48
                                GradientStop { position: 0; color: AppTheme.primaryBlue }
                                GradientStop { position: 1; color: Qt.alpha(AppTheme.primaryBlue, 0.8) }
                            }
                            startX: 0; startY: 0
                            PathLine { x: content.width; y: 0 }
                            PathLine { x: content.width; y: headerColumn.implicitHeight + 48 }
                            PathLine { x: 0; y: headerColumn.implicitHeight + 48 }
                            PathLine { x: 0; y: 0 }
                        }
                    }

                    Column {
                        id: headerColumn
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 24
                        width: parent.width - 32
                        spacing: 8

                        VipAvatar {
                            objectName: "profileAvatar"
                            anchors.horizontalCenter: parent.horizontalCenter
                            level: root.shownUser.vipLevel
                            avatarUrl: root.shownUser.avatarUrl
                            displayName: root.shownUser.nickname
                            radius: 50
                            showBadge: false
                            textColor: AppTheme.primaryBlue
                            backgroundColor: AppTheme.onColor
                        }
                        Label {
                            objectName: "profileNickname"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: root.shownUser.nickname === "" ? "未设置昵称" : ServiceText.isolated(root.shownUser.nickname)
                            clip: true
                            textFormat: Text.PlainText
                            font: AppTheme.headlineMedium
                            color: AppTheme.onColor
                            elide: Text.ElideRight
                        }
                        Label {
                            objectName: "profileSignature"
                            visible: root.shownUser.signature !== ""
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: root.shownUser.signature
                            textFormat: Text.PlainText
                            font: AppTheme.bodyMedium
                            color: Qt.alpha(AppTheme.onColor, 0.8)
                            wrapMode: Text.Wrap
                            maximumLineCount: 3
                            elide: Text.ElideRight
                        }
                        // buildVipBadge
                        VipLevelPill {
                            objectName: "vipPill"
                            anchors.horizontalCenter: parent.horizontalCenter
                            level: root.shownUser.vipLevel
                        }
                        Label {
                            objectName: "vipExpiry"
                            readonly property bool member: root.shownUser.vipLevel.toUpperCase() !== "FREE"
                            visible: member && !isNaN(root.shownUser.vipExpireAt.getTime())
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: visible ? "有效期至 " + Qt.formatDate(root.shownUser.vipExpireAt, "yyyy-MM-dd") : ""
                            textFormat: Text.PlainText
                            font: AppTheme.bodySmall
                            color: Qt.alpha(AppTheme.onColor, 0.8)
                        }
                    }
                }

                Repeater {
                    model: root.sections
                    delegate: ProfileMenuSection {
                        required property var modelData
                        Layout.fillWidth: true
                        items: modelData
                        onActivated: location => root.open(location)
                    }
                }

                Button {
                    id: logoutButton
                    objectName: "logoutButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    text: "退出登录"
                    font: AppTheme.labelLarge
                    topPadding: 14
                    bottomPadding: 14
                    onClicked: root.confirmLogout()
                    contentItem: Text {
                        text: logoutButton.text
                        textFormat: Text.PlainText
                        font: logoutButton.font
                        color: AppTheme.errorRed
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        implicitHeight: 48
                        radius: AppRadius.medium
                        color: logoutButton.down ? Qt.alpha(AppTheme.errorRed, 0.12)
                             : logoutButton.hovered ? Qt.alpha(AppTheme.errorRed, 0.06) : "transparent"
                        border.width: 1
                        border.color: AppTheme.errorRed
                    }
                }
            }
        }
    }

    // confirmLogout
    AppDialog {
        id: logoutDialog
        objectName: "logoutDialog"
        width: Math.min(360, (parent ? parent.width : 360) - 32)
        title: "退出登录"
        padding: 20
        initialFocus: cancelLogout

        Label {
            width: logoutDialog.availableWidth
            text: "确定要退出登录吗？"
            font: AppTheme.bodyMedium
            color: AppTheme.foreground
            wrapMode: Text.Wrap
        }

        footer: DialogButtons {
            Button {
                id: cancelLogout
                objectName: "logoutCancelButton"
                text: "取消"
                flat: true
                font: AppTheme.labelLarge
                onClicked: logoutDialog.close()
            }
            Button {
                id: confirmButton
                objectName: "logoutConfirmButton"
                text: "退出"
                flat: true
                font: AppTheme.labelLarge
                contentItem: Text {
                    text: confirmButton.text
                    textFormat: Text.PlainText
                    font: confirmButton.font
                    color: AppTheme.errorRed
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: {
                    logoutDialog.close()
                    pageState.logout()
                }
            }
        }
    }
}
