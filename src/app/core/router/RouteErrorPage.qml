pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// The router's own page for a location it cannot show.
Page {
    id: root

    required property string location
    // "notFound", "redirectLoop" or "loadFailed"
    property string reason: "notFound"
    property AppRouter router: null

    function goHome() {
        if (root.router)
            root.router.go("/")
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        spacing: 16

        Text {
            objectName: "errorIcon"
            Layout.alignment: Qt.AlignHCenter
            font.family: AppTheme.iconFontFamily
            font.pixelSize: 64
            color: AppTheme.errorRed
            text: "\ue000"
        }
        Label {
            objectName: "errorTitle"
            Layout.alignment: Qt.AlignHCenter
            font.pixelSize: 20
            text: root.reason === "redirectLoop" ? "页面重定向次数过多"
                : root.reason === "loadFailed" ? "页面加载失败" : "页面不存在"
        }
        Label {
            objectName: "errorLocation"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
            // The address comes from anywhere; never read it as markup.
            textFormat: Text.PlainText
            font.family: "Noto Sans Mono CJK SC"
            font.pixelSize: 14
            color: AppTheme.foregroundMuted
            text: root.location
        }
        Button {
            objectName: "goHomeButton"
            Layout.alignment: Qt.AlignHCenter
            text: "返回首页"
            onClicked: root.goHome()
        }
    }
}
