pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// One ability: lit (green), locked (grey) or open (blue), with its bound
// sets. Hovering opens the sets' menu where there is a pointer; a tap opens
// the menu, or the bottom sheet on phones.
Rectangle {
    id: card

    required property abilityNode node
    // Where the screen is, in the coordinates of the card's parent, once
    // the parent has placed its cards.
    required property bool placed
    required property real shownTop
    required property real shownBottom
    required property bool compact
    required property bool mobile
    // The page's one menu and one sheet, shared by every card.
    required property BindsMenu menu
    required property BindsSheet sheet

    signal qsetChosen(double qsetId)

    // NodeCardState
    property bool menuOpen: false

    // Read once the card is first on screen (not when it is made ahead of
    // it); the card lives as long as its node.
    property AsyncHolder binds: null
    property bool shown: card.placed && card.y + card.height > card.shownTop && card.y < card.shownBottom
    onShownChanged: card.watchBinds()
    readonly property bool bindsLoading: !card.binds || card.binds.loading
    readonly property bool bindsFailed: card.binds !== null && card.binds.hasError
    readonly property var bindList: card.binds && card.binds.hasValue ? card.binds.value : []
    readonly property color nodeColor: card.node.lit ? AppTheme.abilityLit
                                     : card.node.locked ? AppTheme.abilityLocked : AppTheme.abilityOpen
    readonly property color textColor: card.node.lit ? AppTheme.abilityLitText
                                     : card.node.locked ? AppTheme.abilityLockedText : AppTheme.abilityOpenText
    readonly property string statusText: card.node.lit ? "已完成"
                                       : card.node.progressPercent < 1 ? "点击查看题表"
                                       : "进度 " + card.node.progressPercent + "%"

    function handleTap() {
        if (card.bindList.length === 0)
            return
        if (card.mobile)
            card.showBottomSheet()
        else
            card.openBindsMenu()
    }

    function openBindsMenu() {
        if (card.menuOpen || card.bindList.length === 0 || card.width <= 0 || !card.visible)
            return
        card.menuOpen = true
        card.menu.openFor(card, card.bindList, qsetId => {
            card.menuOpen = false
            if (qsetId > 0 && card.visible)
                card.qsetChosen(qsetId)
        })
    }

    function watchBinds() {
        if (!card.shown || card.binds !== null)
            return
        card.binds = LearningPathProviders.learningPathNodeBindsProvider(card.node.id)
        // Shown once is enough: the binding ends here, and with it the
        // work of following the scroll.
        card.shown = true
    }

    function showBottomSheet() {
        card.sheet.openWith(card.bindList, qsetId => card.qsetChosen(qsetId))
    }

    width: card.compact ? 156 : 176
    implicitHeight: content.implicitHeight + 24
    radius: AppRadius.medium
    color: Qt.alpha(card.nodeColor, AppTheme.isDark ? 0.16 : 0.08)
    border.color: card.nodeColor
    border.width: 1

    Component.onCompleted: card.watchBinds()
    Component.onDestruction: {
        if (card.menuOpen)
            card.menu.close()
    }

    MouseArea {
        objectName: "nodeArea"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: card.bindList.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
        onEntered: {
            if (!card.mobile && card.bindList.length > 0)
                card.openBindsMenu()
        }
        onClicked: card.handleTap()
    }

    Column {
        id: content
        x: 12
        y: 12
        width: card.width - 24
        spacing: 6

        Row {
            width: parent.width
            spacing: 6
            AppIcon {
                objectName: "nodeIcon"
                icon: card.node.lit ? "\ue86c" : "\ue836" // check_circle, radio_button_unchecked
                size: 18
                color: card.nodeColor
            }
            Label {
                objectName: "nodeName"
                width: parent.width - 24
                text: card.node.name
                textFormat: Text.PlainText
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                font.bold: true
                color: card.textColor
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        Label {
            objectName: "nodeStatus"
            text: card.statusText
            textFormat: Text.PlainText
            font: AppTheme.bodySmall
            color: card.textColor
        }
        Label {
            objectName: "nodeDescription"
            width: parent.width
            visible: card.node.description !== ""
            text: card.node.description
            textFormat: Text.PlainText
            font: AppTheme.bodySmall
            color: AppTheme.foregroundMuted
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Item {
            width: parent.width
            height: 18
            BusyIndicator {
                objectName: "bindsSpinner"
                width: 18
                height: 18
                visible: card.bindsLoading
                running: visible
            }
            Label {
                objectName: "bindsLine"
                anchors.verticalCenter: parent.verticalCenter
                visible: !card.bindsLoading
                text: card.bindsFailed ? "题表加载失败"
                    : card.bindList.length === 0 ? "未绑定题表" : "绑定题表 " + card.bindList.length + " 个"
                textFormat: Text.PlainText
                font: AppTheme.bodySmall
                color: card.bindsFailed ? AppTheme.errorRed
                     : card.bindList.length === 0 ? AppTheme.foregroundMuted : card.textColor
            }
        }
    }
}
