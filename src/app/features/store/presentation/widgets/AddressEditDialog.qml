pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// Adds an address (`address` empty) or edits one (as the page's addressData
// gives it). `finished(true)` once saved; `finished(false)` for "取消", Escape
// or a tap outside. While a save runs it cannot be dismissed, so a save
// that succeeds is never lost to the list.
AppDialog {
    id: dialog
    objectName: "addressEditDialog"

    property var address: ({})
    readonly property alias dialogState: dialogState
    readonly property alias regionPicker: regionPicker
    property bool finishedSent: false

    signal finished(bool saved)

    function finish(saved: bool) {
        if (dialog.finishedSent)
            return
        dialog.finishedSent = true
        dialog.close()
        dialog.finished(saved)
    }

    function pickRegion() {
        if (dialogState.saving)
            return
        regionPicker.pick(dialogState.province, dialogState.city, dialogState.district)
    }

    AddressEditDialogState {
        id: dialogState
        onSaved: dialog.finish(true)
    }

    Component.onCompleted: dialogState.start(dialog.address ? dialog.address : {})

    title: dialogState.editing ? "编辑地址" : "新增地址"
    initialFocus: usernameField
    width: Math.min(520, (parent ? parent.width : 520) - 32)
    height: Math.min(implicitHeight, (parent ? parent.height : implicitHeight) - 48)
    closePolicy: dialogState.saving ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: dialog.finish(false)

    contentHeight: form.implicitHeight

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: form.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: form
            width: scroller.width
            spacing: 4

            component FieldLabel: Label {
                Layout.topMargin: 8
                font: AppTheme.labelLarge
                color: AppTheme.foregroundMuted
            }
            component FieldError: Label {
                Layout.fillWidth: true
                visible: text !== ""
                leftPadding: 16
                font: AppTheme.bodySmall
                color: AppTheme.error
                wrapMode: Text.Wrap
            }

            FieldLabel { text: "收货人" }
            AppTextField {
                id: usernameField
                objectName: "address-username-field"
                Layout.fillWidth: true
                enabled: !dialogState.saving
                text: dialogState.username
                onTextChanged: dialogState.username = usernameField.text
            }
            FieldError {
                objectName: "address-username-error"
                text: dialogState.usernameError
            }

            FieldLabel { text: "手机号" }
            AppTextField {
                id: mobileField
                objectName: "address-mobile-field"
                Layout.fillWidth: true
                enabled: !dialogState.saving
                inputMethodHints: Qt.ImhDialableCharactersOnly
                text: dialogState.mobile
                onTextChanged: dialogState.mobile = mobileField.text
            }
            FieldError {
                objectName: "address-mobile-error"
                text: dialogState.mobileError
            }

            FieldLabel { text: "所在地区" }
            ItemDelegate {
                id: regionField
                objectName: "address-region-picker"
                Layout.fillWidth: true
                implicitHeight: 48
                enabled: !dialogState.saving
                leftPadding: 16
                rightPadding: 8
                focusPolicy: Qt.StrongFocus
                Accessible.name: "所在地区"
                onClicked: dialog.pickRegion()
                Keys.onSpacePressed: dialog.pickRegion()
                Keys.onReturnPressed: dialog.pickRegion()
                Keys.onEnterPressed: dialog.pickRegion()
                contentItem: RowLayout {
                    spacing: 8
                    Label {
                        objectName: "address-region-text"
                        Layout.fillWidth: true
                        text: dialogState.regionText !== "" ? dialogState.regionText : "请选择省、市、区县"
                        textFormat: Text.PlainText
                        font: AppTheme.bodyLarge
                        color: dialogState.regionText !== "" && regionField.enabled ? AppTheme.foreground : AppTheme.hint
                        elide: Text.ElideRight
                    }
                    AppIcon {
                        icon: "\ue5c5" // arrow_drop_down
                        color: AppTheme.foregroundMuted
                    }
                }
                background: Rectangle {
                    implicitHeight: 48
                    radius: AppRadius.medium
                    color: AppTheme.fieldFill
                    border.width: !regionField.enabled ? 0 : regionField.visualFocus ? 2 : 1
                    border.color: regionField.visualFocus ? AppTheme.fieldFocusedOutline
                                : dialogState.regionError !== "" ? AppTheme.error : AppTheme.fieldOutline
                }
            }
            FieldError {
                objectName: "address-region-error"
                text: dialogState.regionError
            }

            FieldLabel { text: "详细地址" }
            MultiLineField {
                id: detailField
                objectName: "address-detail-field"
                Layout.fillWidth: true
                // Two lines high, growing to three.
                Layout.preferredHeight: Math.max(2 * 24 + 28, Math.min(detailField.implicitHeight, 3 * 24 + 28))
                enabled: !dialogState.saving
                topPadding: 14
                bottomPadding: 14
                leftPadding: 16
                rightPadding: 16
                wrapMode: TextEdit.Wrap
                font: AppTheme.bodyLarge
                color: detailField.enabled ? AppTheme.foreground : AppTheme.hint
                selectionColor: Qt.alpha(AppTheme.primary, 0.4)
                selectedTextColor: AppTheme.foreground
                text: dialogState.detail
                onTextChanged: dialogState.detail = detailField.text
                background: Rectangle {
                    radius: AppRadius.medium
                    color: AppTheme.fieldFill
                    border.width: !detailField.enabled ? 0 : detailField.activeFocus ? 2 : 1
                    border.color: detailField.activeFocus ? AppTheme.fieldFocusedOutline : AppTheme.fieldOutline
                }
            }
            FieldError {
                objectName: "address-detail-error"
                text: dialogState.detailError
            }

            FieldLabel { text: "邮编" }
            AppTextField {
                id: zipcodeField
                objectName: "address-zipcode-field"
                Layout.fillWidth: true
                enabled: !dialogState.saving
                text: dialogState.zipcode
                onTextChanged: dialogState.zipcode = zipcodeField.text
            }
        }
    }

    footer: DialogButtons {
        rightPadding: 16
        bottomPadding: 12
        spacing: 8

        AppButton {
            objectName: "address-cancel-button"
            filled: false
            implicitWidth: 96
            implicitHeight: 48
            topInset: 0
            bottomInset: 0
            text: "取消"
            enabled: !dialogState.saving
            onClicked: dialog.finish(false)
        }
        BusyButton {
            objectName: "address-save-button"
            implicitWidth: 96
            text: "保存"
            busy: dialogState.saving
            enabled: !dialogState.saving
            onClicked: dialogState.save()
        }
    }

    RegionPicker {
        id: regionPicker
        onPicked: (province, city, district) => {
            if (dialog.opened)
                dialogState.setRegion(province, city, district)
        }
    }
}
