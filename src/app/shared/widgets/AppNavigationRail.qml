pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// The wide layout's rail: the signed-in learner, the five main destinations
// and the settings entry. It keeps its light look in both themes.
Rectangle {
    id: rail

    property int selectedIndex: 0
    property bool desktop: false
    // The signed-in user ({ nickname, avatarUrl, vipLevel }) or null.
    property var user: null
    // The loaded statistics' score; undefined or null shows "--".
    property var score

    signal destinationSelected(int index)
    signal settingsRequested()
    signal profileRequested()

    readonly property bool collapsed: SidebarNotifier.collapsed
    readonly property real labelOpacity: railState.visibleLabelOpacity
    readonly property bool signedIn: rail.user !== null && rail.user !== undefined && rail.user.valid !== false
    // The top section follows the labels, not the flag: while the rail opens
    // the avatar alone shows first.
    readonly property bool wideTop: rail.signedIn && rail.labelOpacity > 0
    readonly property string nickname: rail.signedIn ? String(rail.user.nickname ?? "") : ""
    readonly property string avatarUrl: rail.signedIn ? String(rail.user.avatarUrl ?? "") : ""
    readonly property string vipLevel: rail.signedIn ? String(rail.user.vipLevel ?? "free") : "free"
    readonly property string scoreText: typeof rail.score === "number" && Number.isFinite(rail.score)
                                        ? rail.score.toFixed(0) : "--"

    // The width the rail ends at once it has opened or closed.
    readonly property real targetWidth: railState.targetWidth

    implicitWidth: railState.railWidth
    color: AppTheme.shellRailBackground
    clip: true

    AppNavigationRailState {
        id: railState
        collapsed: rail.collapsed
        desktop: rail.desktop
    }

    onVisibleChanged: {
        if (rail.visible)
            railState.restart()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 8

        // Signed in with room for labels: avatar, nickname and score in a row.
        RowLayout {
            visible: rail.wideTop
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 8
            spacing: 4

            AbstractButton {
                id: profileArea
                objectName: "railProfile"
                Layout.fillWidth: true
                implicitHeight: 56
                hoverEnabled: true
                onClicked: rail.profileRequested()

                background: Rectangle {
                    radius: AppRadius.medium
                    color: profileArea.hovered ? Qt.alpha(AppTheme.shellText, 0.04) : "transparent"
                }

                contentItem: RowLayout {
                    spacing: 10

                    VipAvatar {
                        Layout.leftMargin: 4
                        level: rail.vipLevel
                        avatarUrl: rail.avatarUrl
                        displayName: rail.nickname
                        radius: 20
                        showBadge: true
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        opacity: rail.labelOpacity

                        Text {
                            objectName: "railNickname"
                            Layout.fillWidth: true
                            text: ServiceText.isolated(rail.nickname)
                            clip: true
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: AppTheme.shellText
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                        }

                        Text {
                            objectName: "railScore"
                            Layout.fillWidth: true
                            text: "积分：" + rail.scoreText
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: AppTheme.shellSubtleText
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 12
                        }
                    }
                }
            }

            Item {
                id: wideChevronSlot
                implicitWidth: rail.desktop ? 32 : 0
                implicitHeight: 32
            }
        }

        // Signed in without labels: the avatar alone, the chevron below it.
        Item {
            visible: rail.signedIn && !rail.wideTop
            Layout.fillWidth: true
            implicitHeight: narrowTop.implicitHeight

            Column {
                id: narrowTop
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4

                AbstractButton {
                    id: avatarButton
                    objectName: "railAvatar"
                    anchors.horizontalCenter: parent.horizontalCenter
                    implicitWidth: 48
                    implicitHeight: 48
                    hoverEnabled: true
                    onClicked: rail.profileRequested()

                    background: Rectangle {
                        radius: width / 2
                        color: avatarButton.hovered ? Qt.alpha(AppTheme.shellText, 0.04) : "transparent"
                    }

                    contentItem: Item {
                        VipAvatar {
                            anchors.centerIn: parent
                            level: rail.vipLevel
                            avatarUrl: rail.avatarUrl
                            displayName: rail.nickname
                            radius: 18
                            showBadge: true
                        }
                    }
                }

                Item {
                    id: narrowChevronSlot
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: rail.desktop
                    width: 32
                    height: 32
                }
            }
        }

        // Signed out: only the chevron, at the right end.
        Item {
            visible: !rail.signedIn
            Layout.fillWidth: true
            implicitHeight: rail.desktop ? 32 : 0

            Item {
                id: signedOutChevronSlot
                anchors.right: parent.right
                anchors.rightMargin: 12
                width: 32
                height: 32
            }
        }

        ListView {
            id: destinationList
            objectName: "railDestinations"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            clip: true
            spacing: 4
            boundsBehavior: Flickable.StopAtBounds
            model: AppDrawer.destinations

            delegate: NavigationRailEntry {
                required property int index
                required property var modelData

                objectName: "railEntry" + index
                width: ListView.view.width
                label: modelData.label
                glyph: modelData.icon
                selectedGlyph: modelData.selectedIcon
                selected: index === rail.selectedIndex
                labelOpacity: rail.labelOpacity
                onClicked: rail.destinationSelected(index)
            }
        }

        NavigationRailEntry {
            objectName: "railSettings"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            label: AppLocalizations.settings
            glyph: MaterialIcons.settings
            selectedGlyph: MaterialIcons.settings
            labelOpacity: rail.labelOpacity
            onClicked: rail.settingsRequested()
        }
    }

    // One chevron, moved into whichever top section shows; desktop only.
    AbstractButton {
        id: chevron
        objectName: "railCollapseButton"
        parent: !rail.signedIn ? signedOutChevronSlot : rail.wideTop ? wideChevronSlot : narrowChevronSlot
        anchors.centerIn: parent
        visible: rail.desktop
        implicitWidth: 32
        implicitHeight: 32
        hoverEnabled: true
        onClicked: SidebarNotifier.toggle()

        background: Rectangle {
            radius: width / 2
            color: chevron.hovered ? Qt.alpha(AppTheme.shellText, 0.06) : "transparent"
        }

        contentItem: Item {
            AppIcon {
                objectName: "railChevron"
                anchors.centerIn: parent
                icon: MaterialIcons.chevronLeft
                size: 20
                color: AppTheme.shellSubtleText
                // Half a turn points it right while collapsed.
                rotation: rail.collapsed ? 180 : 0
                Behavior on rotation {
                    NumberAnimation { duration: 200 }
                }
            }
        }
    }
}
