pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// "/learning-path": the chosen path's progress and its ability groups; a
// node's bound sets open from its card. Pulling down reloads the path shown.
MainScaffold {
    id: root
    objectName: "abilityMapPage"

    title: "能力图谱"
    selectedIndex: 2

    readonly property LearningPathNotifier path: LearningPathProviders.learningPathProvider
    readonly property AppRouter activeRouter: root.navigator()
    readonly property bool compact: !root.desktop

    function openQSet(qsetId: double) {
        root.activeRouter.push(RouteNames.qsetDetail(qsetId))
    }

    function choosePath(code: string) {
        if (code !== root.path.pathCode)
            root.path.load(code)
    }

    HolderWatch {
        holder: root.path
        active: root.visible
    }

    BindsMenu {
        id: bindsMenu
    }
    BindsSheet {
        id: bindsSheet
    }

    body: Item {
        LoadingIndicator {
            objectName: "mapLoading"
            anchors.centerIn: parent
            visible: root.path.kind === LoadKind.Initial || root.path.kind === LoadKind.Loading
        }

        Column {
            objectName: "mapError"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: root.path.kind === LoadKind.Error
            spacing: 12
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                icon: "\ue000" // error
                size: 64
                color: AppTheme.errorRed
            }
            Label {
                objectName: "errorMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: root.path.message
                color: AppTheme.foreground
            }
            Button {
                objectName: "retryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "重试"
                highlighted: true
                onClicked: root.path.load()
            }
        }

        ListView {
            id: list
            objectName: "mapList"
            anchors.fill: parent
            visible: root.path.kind === LoadKind.Loaded
            clip: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            model: AbilityMapLines {
                id: lines
                groups: root.path.groups
            }
            readonly property real margin: root.mobile ? 16 : 24
            readonly property real contentWidth: Math.min(list.width - 2 * list.margin, 1200)
            // How many node cards a line of a group holds: its nodes wrap,
            // 12 apart.
            readonly property int columns: list.contentWidth <= 0 ? 0
                : Math.max(1, Math.floor((list.contentWidth - 2 * (root.compact ? 16 : 20) + 12) / ((root.compact ? 156 : 176) + 12)))
            onColumnsChanged: list.relayout()
            Component.onCompleted: lines.columns = list.columns

            // New lines for a new width, with the nodes at the top of the
            // view still there.
            function relayout() {
                const top = list.indexAt(list.width / 2, list.contentY)
                const into = top >= 0 ? list.contentY - list.itemAtIndex(top).y : 0
                const place = lines.placeOf(top)
                lines.columns = list.columns
                const line = lines.lineOf(place)
                if (line < 0)
                    return
                list.positionViewAtIndex(line, ListView.Beginning)
                list.contentY += Math.min(into, list.itemAtIndex(line).height - 1)
            }
            // The header card and the empty card sit in the content above and
            // below the rows (a ListView header of a bound file cannot be
            // built in Qt 6.4).
            topMargin: list.margin + headerCard.height + 24
            // The header's height is known only once it is laid out, and
            // changes with the width: a view at its top stays there, one
            // scrolled down keeps its rows where they are.
            property real shownTopMargin: 0
            onTopMarginChanged: {
                const atTop = list.contentY <= list.originY - list.shownTopMargin + 1
                list.shownTopMargin = list.topMargin
                if (atTop && !list.moving)
                    list.contentY = list.originY - list.topMargin
            }
            bottomMargin: list.margin + (emptyCard.visible ? emptyCard.height : 0)
            ScrollBar.vertical: ScrollBar {}

            readonly property real pullToRefresh: 72
            property bool refreshArmed: false
            onContentYChanged: {
                if (list.contentY < list.originY - list.topMargin - list.pullToRefresh && list.dragging)
                    list.refreshArmed = true
                // The menu lies over its card: it would stay behind as the card scrolls away.
                if (list.moving && bindsMenu.opened)
                    bindsMenu.close()
            }
            onDraggingChanged: {
                if (!list.dragging && list.refreshArmed) {
                    list.refreshArmed = false
                    root.path.load(root.path.pathCode)
                }
            }

            delegate: AbilityGroupCard {
                x: list.margin + (list.width - 2 * list.margin - list.contentWidth) / 2
                width: list.contentWidth
                shownTop: list.contentY - y
                shownBottom: list.contentY - y + list.height
                compact: root.compact
                mobile: root.mobile
                menu: bindsMenu
                sheet: bindsSheet
                onQsetChosen: qsetId => root.openQSet(qsetId)
            }

            // How far the view is pulled down past its top.
            readonly property real pulled: list.originY - list.topMargin - list.contentY

            // On the view, not in its content: placed from the pull alone, it
            // moves nothing the content's extent depends on.
            AppIcon {
                objectName: "pullHint"
                parent: list
                x: (list.width - width) / 2
                y: list.pulled / 2 - height / 2
                visible: list.pulled > 0
                icon: "\ue5d5" // refresh
                color: AppTheme.primary
                opacity: Math.min(1, list.pulled / list.pullToRefresh)
            }

            AbilityMapHeader {
                id: headerCard
                objectName: "mapHeader"
                parent: list.contentItem
                x: list.margin + (list.width - 2 * list.margin - list.contentWidth) / 2
                y: list.originY - list.topMargin + list.margin
                width: list.contentWidth
                path: root.path
                onPathChosen: code => root.choosePath(code)
            }

            Rectangle {
                id: emptyCard
                objectName: "emptyCard"
                parent: list.contentItem
                visible: root.path.groupCount === 0
                x: headerCard.x
                y: list.originY
                width: list.contentWidth
                height: 200
                radius: AppRadius.large
                color: AppTheme.card
                Column {
                    anchors.centerIn: parent
                    spacing: 12
                    AppIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        icon: "\ue97a" // account_tree
                        size: 48
                        color: AppTheme.hint
                    }
                    Label {
                        text: "当前图谱还没有配置能力节点"
                        font: AppTheme.bodyMedium
                        color: AppTheme.foregroundMuted
                    }
                }
            }
        }
    }
}
