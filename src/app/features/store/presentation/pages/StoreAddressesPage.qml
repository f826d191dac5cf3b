pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// "/store/addresses": the learner's delivery addresses, the default marked;
// adding, editing, deleting and choosing the default.
Item {
    id: root
    objectName: "storeAddressesPage"

    // The app's router unless a test gives its own.
    property AppRouter router: null

    readonly property AppRouter activeRouter: root.router ? root.router : RouterProviders.appRouterProvider
    readonly property alias pageState: pageState
    // The edit dialog while one is open.
    property AddressEditDialog editDialog: null

    // `addressId` null adds a new address.
    function editAddress(addressId: var) {
        if (root.editDialog)
            return
        const address = addressId === null ? {} : pageState.addressData(addressId)
        const dialog = editDialogComponent.createObject(root, { address: address })
        root.editDialog = dialog
        dialog.finished.connect(saved => {
            root.editDialog = null
            dialog.destroy()
            if (saved)
                pageState.loadAddresses()
        })
        dialog.open()
    }

    StoreAddressesPageState {
        id: pageState
    }

    Component.onCompleted: pageState.loadAddresses()

    Component {
        id: editDialogComponent
        AddressEditDialog {}
    }

    MainScaffold {
        id: scaffold
        anchors.fill: parent
        router: root.router
        title: "收货地址"
        selectedIndex: 4

        titleItem: Row {
            spacing: 4
            ToolButton {
                objectName: "backButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.activeRouter !== null && root.activeRouter.canPop
                font.family: AppTheme.iconFontFamily
                font.pixelSize: 22
                text: "\ue5c4" // arrow_back
                Accessible.name: "返回"
                onClicked: root.activeRouter.pop()
            }
            Label {
                objectName: "scaffoldTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: scaffold.title
                textFormat: Text.PlainText
                font: AppTheme.titleLarge
                color: AppTheme.topBarForeground
            }
        }

        floatingActionButton: Button {
            id: fab
            objectName: "addAddressButton"
            text: "新增地址"
            leftPadding: 16
            rightPadding: 20
            topPadding: 14
            bottomPadding: 14
            onClicked: root.editAddress(null)
            contentItem: Row {
                spacing: 8
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "\ue145" // add
                    size: 22
                    color: AppTheme.foregroundOnPrimary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: fab.text
                    textFormat: Text.PlainText
                    font: AppTheme.labelLarge
                    color: AppTheme.foregroundOnPrimary
                }
            }
            background: Rectangle {
                implicitHeight: 52
                radius: 16
                color: AppTheme.primary
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: AppTheme.onColor
                    opacity: fab.down ? 0.16 : fab.hovered ? 0.08 : 0
                }
            }
        }

        body: ContentArea {
            maxWidth: 980

            Item {
                LoadingIndicator {
                    objectName: "addressesLoading"
                    anchors.centerIn: parent
                    visible: pageState.loading
                }

                Label {
                    objectName: "addressesError"
                    anchors.centerIn: parent
                    width: parent.width
                    visible: !pageState.loading && pageState.error !== ""
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: pageState.error
                    textFormat: Text.PlainText
                    font: AppTheme.bodyLarge
                    color: AppTheme.foreground
                }

                Label {
                    objectName: "addressesEmpty"
                    anchors.centerIn: parent
                    visible: !pageState.loading && pageState.error === "" && pageState.model.count === 0
                    text: "还没有收货地址"
                    font: AppTheme.bodyLarge
                    color: AppTheme.foregroundMuted
                }

                ListView {
                    id: addressList
                    objectName: "addressList"
                    anchors.fill: parent
                    visible: !pageState.loading && pageState.error === "" && pageState.model.count > 0
                    clip: true
                    spacing: 16
                    model: pageState.model
                    boundsBehavior: Flickable.StopAtBounds
                    // Keeps the last card clear of the floating button (a ListView
                    // footer of a bound file cannot be built in Qt 6.4).
                    bottomMargin: 72
                    ScrollBar.vertical: ScrollBar {}

                    delegate: AppCard {
                        id: card
                        required property var addressId
                        required property string username
                        required property string mobile
                        required property string fullAddress
                        required property string zipcode
                        required property bool isDefault

                        objectName: "addressCard"
                        width: addressList.width

                        ColumnLayout {
                            width: parent.width
                            spacing: 8

                            RowLayout {
                                spacing: 8
                                Label {
                                    objectName: "addressName"
                                    Layout.fillWidth: true
                                    text: card.username + "  " + card.mobile
                                    textFormat: Text.PlainText
                                    font.family: AppTheme.fontFamily
                                    font.pixelSize: 16
                                    font.bold: true
                                    color: AppTheme.foreground
                                    elide: Text.ElideRight
                                }
                                Label {
                                    objectName: "addressDefaultLabel"
                                    visible: card.isDefault
                                    text: "默认地址"
                                    leftPadding: 8
                                    rightPadding: 8
                                    topPadding: 2
                                    bottomPadding: 2
                                    font: AppTheme.labelMedium
                                    color: AppTheme.primary
                                    background: Rectangle {
                                        radius: 6
                                        color: Qt.alpha(AppTheme.primary, 0.12)
                                    }
                                }
                            }
                            Label {
                                objectName: "addressFull"
                                Layout.fillWidth: true
                                text: card.fullAddress
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: AppTheme.bodyMedium
                                color: AppTheme.foreground
                            }
                            Label {
                                objectName: "addressZipcode"
                                visible: card.zipcode !== ""
                                text: "邮编：" + card.zipcode
                                textFormat: Text.PlainText
                                font: AppTheme.bodySmall
                                color: AppTheme.foregroundMuted
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 4
                                Item {
                                    Layout.fillWidth: true
                                }
                                Button {
                                    objectName: "setDefaultButton"
                                    visible: !card.isDefault
                                    flat: true
                                    text: "设为默认"
                                    font: AppTheme.labelLarge
                                    onClicked: pageState.setDefault(card.addressId)
                                }
                                Button {
                                    objectName: "editAddressButton"
                                    flat: true
                                    text: "编辑"
                                    font: AppTheme.labelLarge
                                    onClicked: root.editAddress(card.addressId)
                                }
                                Button {
                                    id: deleteButton
                                    objectName: "deleteAddressButton"
                                    flat: true
                                    text: "删除"
                                    font: AppTheme.labelLarge
                                    contentItem: Label {
                                        text: deleteButton.text
                                        textFormat: Text.PlainText
                                        font: deleteButton.font
                                        color: AppTheme.errorRed
                                        horizontalAlignment: Text.AlignHCenter
                                        verticalAlignment: Text.AlignVCenter
                                    }
                                    onClicked: pageState.deleteAddress(card.addressId)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
