pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The menu of the run service's languages. While the list loads it shows a
// progress bar; a failed list shows nothing in the header and a short text
// in the mobile editor row. Choosing an item, the selected one too, resets
// the editor to that language's template.
Item {
    id: root

    required property CodeEditorController controller
    property bool loading: false
    property bool failed: false
    // Service order; each entry {id, name}.
    property var languages: []
    property bool mobile: false

    implicitWidth: root.loading ? loadingBar.width : root.failed ? failureText.implicitWidth : menu.implicitWidth
    implicitHeight: menu.implicitHeight

    function syncCurrentIndex() {
        if (root.controller)
            menu.currentIndex = menu.indexOfValue(root.controller.selectedLanguage);
    }

    ProgressBar {
        id: loadingBar
        objectName: "languageMenuLoading"
        visible: root.loading
        anchors.verticalCenter: parent.verticalCenter
        width: root.mobile ? 100 : 80
        indeterminate: true
    }

    Label {
        id: failureText
        objectName: "languageMenuFailure"
        visible: !root.loading && root.failed && root.mobile
        anchors.verticalCenter: parent.verticalCenter
        text: "加载语言失败"
        font.family: "Noto Sans CJK SC"
    }

    PlainComboBox {
        id: menu
        objectName: "languageMenu"
        visible: !root.loading && !root.failed
        anchors.fill: parent
        model: root.languages
        textRole: "name"
        valueRole: "id"
        focusPolicy: Qt.NoFocus
        font.family: "Noto Sans CJK SC"
        // An id the list lacks (python3 before the list names it) shows as is.
        displayText: currentIndex < 0 && root.controller ? root.controller.selectedLanguage : currentText
        onActivated: index => {
            root.controller.chooseLanguage(menu.valueAt(index));
            root.syncCurrentIndex();
        }
        onModelChanged: root.syncCurrentIndex()
        Component.onCompleted: root.syncCurrentIndex()
    }

    Connections {
        target: root.controller
        function onSelectedLanguageChanged() {
            root.syncCurrentIndex();
        }
    }
}
