pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The question-set list at "/qsets": search, filter chips and a masonry grid
// over the list's model that loads further pages near its end, in the
// signed-in shell.
MainScaffold {
    id: root
    objectName: "qsetListPage"

    title: "题表"
    selectedIndex: 1

    signal openSet(double id)

    readonly property QSetListNotifier list: QSetProviders.qsetListProvider
    // The shell fills the window, so its width classifies the screen.
    readonly property int columns: Responsive.gridColumns(root.width)

    // The page's own copies of the chip selections; they start cleared.
    property var selectedDifficulty: null
    property bool joinedOnly: false

    readonly property var difficulties: [
        { value: 1, label: "入门" }, { value: 2, label: "简单" }, { value: 3, label: "中等" },
        { value: 4, label: "困难" }, { value: 5, label: "挑战" }
    ]

    // A new filter always reloads page 1, even with unchanged values. The
    // query is the text as typed, blanks included.
    function applyFilter() {
        const text = searchField.text
        QSetProviders.qsetFilterProvider.setFilter(text.length > 0 ? text : null,
                                                    root.selectedDifficulty, root.joinedOnly)
    }

    function clearSearch() {
        searchField.text = ""
        root.applyFilter()
    }

    function toggleJoinedOnly() {
        root.joinedOnly = !root.joinedOnly
        root.applyFilter()
    }

    function toggleDifficulty(value: int) {
        root.selectedDifficulty = root.selectedDifficulty === value ? null : value
        root.applyFilter()
    }

    // Called when the learner scrolls down: within 200 px of the end asks for
    // the next page, which the notifier ignores unless one exists and none
    // loads.
    function onScroll() {
        const maxExtent = grid.contentHeight - grid.height
        if (grid.contentY >= maxExtent - 200)
            root.list.loadMore()
    }

    function open(id: double) {
        root.openSet(id)
        root.navigator().push(RouteNames.qsetDetail(id))
    }

    HolderWatch {
        holder: root.list
        active: root.visible
    }

    component FilterChip: AbstractButton {
        id: chip
        property bool selected: false
        signal toggled()
        implicitWidth: chip.implicitContentWidth + 28
        implicitHeight: 32
        onClicked: chip.toggled()
        background: Rectangle {
            radius: 8
            color: chip.selected ? Qt.alpha(AppTheme.primary, 0.16) : "transparent"
            border.color: chip.selected ? AppTheme.primary : AppTheme.hint
        }
        contentItem: Text {
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 13
            color: chip.selected ? AppTheme.primary : AppTheme.foreground
            text: chip.text
            textFormat: Text.PlainText
        }
    }

    body: Item {
        id: content

        Column {
            id: searchAndFilter
            objectName: "searchAndFilter"
            width: parent.width
            topPadding: 12
            bottomPadding: 8
            spacing: 8

            AppTextField {
                id: searchField
                objectName: "searchField"
                x: 16
                width: parent.width - 32
                dense: true
                placeholderText: "搜索题表"
                leftPadding: 40
                rightPadding: clearButton.visible ? 40 : 12
                selectByMouse: true
                onAccepted: root.applyFilter()

                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    font.family: AppTheme.iconFontFamily
                    font.pixelSize: 20
                    opacity: 0.6
                    color: searchField.color
                    text: "\ue8b6" // search
                }

                ToolButton {
                    id: clearButton
                    objectName: "clearSearchButton"
                    visible: searchField.text.length > 0
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    font.family: AppTheme.iconFontFamily
                    font.pixelSize: 18
                    text: "\ue14c" // clear
                    onClicked: root.clearSearch()
                }
            }

            Flickable {
                id: chipRow
                objectName: "chipRow"
                width: parent.width
                height: chips.implicitHeight
                contentWidth: chips.implicitWidth + 32
                flickableDirection: Flickable.HorizontalFlick
                clip: true

                Row {
                    id: chips
                    x: 16
                    spacing: 8

                    FilterChip {
                        objectName: "joinedChip"
                        text: "已加入"
                        selected: root.joinedOnly
                        onToggled: root.toggleJoinedOnly()
                    }
                    Repeater {
                        model: root.difficulties
                        delegate: FilterChip {
                            required property var modelData
                            objectName: "difficultyChip" + modelData.value
                            text: modelData.label
                            selected: root.selectedDifficulty === modelData.value
                            onToggled: root.toggleDifficulty(modelData.value)
                        }
                    }
                }
            }
        }

        Item {
            id: body
            objectName: "qsetListBody"
            anchors.top: searchAndFilter.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom

            readonly property bool loading: root.list.kind === LoadKind.Initial
                                            || root.list.kind === LoadKind.Loading
            readonly property bool failed: root.list.kind === LoadKind.Error
            readonly property bool empty: root.list.kind === LoadKind.Loaded && masonry.count === 0
            readonly property bool filled: root.list.kind === LoadKind.Loaded && masonry.count > 0

            LoadingIndicator {
                objectName: "listLoading"
                anchors.centerIn: parent
                visible: body.loading
            }

            Column {
                objectName: "listError"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 420)
                visible: body.failed
                spacing: 12
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    font.family: AppTheme.iconFontFamily
                    font.pixelSize: 48
                    color: AppTheme.errorRed
                    text: "\ue000" // error
                }
                Label {
                    objectName: "errorMessage"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: root.list.message
                }
                Button {
                    id: retryButton
                    objectName: "retryButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "重试"
                    onClicked: root.list.loadQSets()
                    contentItem: Row {
                        spacing: 6
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            font.family: AppTheme.iconFontFamily
                            font.pixelSize: 18
                            color: AppTheme.foreground
                            text: "\ue5d5" // refresh
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: retryButton.text
                            textFormat: Text.PlainText
                        }
                    }
                }
            }

            Column {
                objectName: "listEmpty"
                anchors.centerIn: parent
                visible: body.empty
                spacing: 8
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    font.family: AppTheme.iconFontFamily
                    font.pixelSize: 48
                    opacity: 0.4
                    color: AppTheme.foreground
                    text: "\ue865" // book
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    opacity: 0.6
                    text: "暂无题表"
                }
            }

            Flickable {
                id: grid
                objectName: "qsetGrid"
                anchors.fill: parent
                visible: body.filled
                clip: true
                // Always scrollable, so a short list can still be pulled to refresh.
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.DragAndOvershootBounds
                contentWidth: width
                contentHeight: masonry.y + masonry.height + footer.height + 16

                property bool refreshArmed: false
                property real lastContentY: 0

                // A new list starts at its top, so a position kept from the
                // old one cannot read as scrolling to the end.
                readonly property int listKind: root.list.kind
                onListKindChanged: {
                    if (grid.listKind !== LoadKind.Loaded)
                        grid.contentY = 0
                }

                // Only a move down the list counts as scrolling to its end:
                // the view moves up by itself when its content shrinks.
                onContentYChanged: {
                    if (grid.contentY < -72 && grid.dragging)
                        grid.refreshArmed = true
                    const down = grid.contentY > grid.lastContentY
                    grid.lastContentY = grid.contentY
                    if (down)
                        root.onScroll()
                }
                onDraggingChanged: {
                    if (!grid.dragging && grid.refreshArmed) {
                        grid.refreshArmed = false
                        root.list.loadQSets()
                    }
                }

                // Creates cards only near the visible part; a further page
                // adds cards and leaves the shown ones as they are.
                MasonryView {
                    id: masonry
                    objectName: "qsetMasonry"
                    x: 16
                    y: 4
                    width: grid.width - 32
                    height: masonry.contentHeight
                    model: root.list.model
                    columns: root.columns
                    spacing: 12
                    viewportY: grid.contentY - masonry.y
                    viewportHeight: grid.height

                    delegate: QSetWaterfallCard {
                        objectName: "qsetCard" + qsetId
                        onTapped: root.open(qsetId)
                    }
                }

                Item {
                    id: footer
                    objectName: "listFooter"
                    y: masonry.y + masonry.height
                    width: grid.width
                    height: 56
                    BusyIndicator {
                        objectName: "loadMoreSpinner"
                        anchors.centerIn: parent
                        visible: root.list.hasMore && root.list.isLoadingMore
                        running: visible
                    }
                }
            }
        }
    }

}
