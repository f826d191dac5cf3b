pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// The banners, one page each: swiped, moved by the arrows and the dots, and
// moved on every 4 s while more than one is shown. The page view and the
// dots follow one another; arrow and dot taps start the 4 s anew.
Item {
    id: carousel

    // Rows with bannerId, title and imageUrl.
    required property HomeListModel banners
    // Takes the height the parent offers (`availableHeight`) instead of 160.
    property bool fill: false
    property real availableHeight: Infinity
    // The timer that moves the pages; tests give their own.
    property Timer autoPlayTimer: ownTimer
    readonly property Timer ownTimer: defaultTimer
    property int currentPage: 0

    signal bannerTapped(int index)

    readonly property int count: carousel.banners ? carousel.banners.count : 0
    readonly property real offered: carousel.fill && isFinite(carousel.availableHeight) ? carousel.availableHeight : 160
    readonly property real pageHeight: Math.max(100, Math.min(10000, carousel.offered - (carousel.count > 1 ? 16 : 0)))
    readonly property bool laidOut: pages.width > 0
    // The page the view shows, continuously while it moves.
    readonly property real position: pages.width > 0 ? (pages.contentX - pages.originX) / pages.width : 0

    implicitHeight: carousel.count === 0 ? 0 : carousel.pageHeight + (carousel.count > 1 ? 16 : 0)
    visible: carousel.count > 0

    function animateToPage(index: int) {
        if (!carousel.laidOut || carousel.count === 0)
            return
        carousel.moveTo(Math.max(0, Math.min(carousel.count - 1, index)))
        carousel.configureAutoPlay()
    }

    function goToNextPage() {
        if (carousel.count > 1)
            carousel.animateToPage((carousel.currentPage + 1) % carousel.count)
    }

    function goToPreviousPage() {
        if (carousel.count > 1)
            carousel.animateToPage((carousel.currentPage + carousel.count - 1) % carousel.count)
    }

    function configureAutoPlay() {
        carousel.autoPlayTimer.stop()
        if (carousel.count > 1 && carousel.visible) {
            carousel.autoPlayTimer.interval = 4000
            carousel.autoPlayTimer.repeat = true
            carousel.autoPlayTimer.start()
        }
    }

    // A tick of the timer: the next page, without starting the period anew.
    function tick() {
        if (!carousel.visible || !carousel.laidOut || carousel.count <= 1)
            return
        carousel.moveTo((carousel.currentPage + 1) % carousel.count)
    }

    function moveTo(index: int) {
        pageAnimation.stop()
        carousel.currentPage = index
        pageAnimation.to = pages.originX + index * pages.width
        pageAnimation.start()
    }

    onCountChanged: {
        if (carousel.currentPage >= carousel.count) {
            carousel.currentPage = 0
            pages.positionViewAtBeginning()
        }
        carousel.configureAutoPlay()
    }
    onVisibleChanged: carousel.configureAutoPlay()
    Component.onCompleted: carousel.configureAutoPlay()
    Component.onDestruction: carousel.autoPlayTimer.stop()

    Timer {
        id: defaultTimer
        interval: 4000
        repeat: true
    }

    Connections {
        target: carousel.autoPlayTimer
        function onTriggered() {
            carousel.tick()
        }
    }

    // A new list of the same length keeps the page shown.
    Connections {
        target: carousel.banners
        function onModelReset() {
            pages.positionViewAtIndex(carousel.currentPage, ListView.Beginning)
        }
    }

    ListView {
        id: pages
        objectName: "bannerPages"
        width: carousel.width
        height: carousel.pageHeight
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 0
        clip: true
        model: carousel.banners
        delegate: BannerItem {
            id: banner
            width: pages.width
            height: pages.height
            onTapped: carousel.bannerTapped(banner.index)
        }
        onMovementEnded: carousel.currentPage = Math.max(0, Math.min(carousel.count - 1, Math.round(carousel.position)))

        NumberAnimation {
            id: pageAnimation
            target: pages
            property: "contentX"
            duration: 350
            easing.type: Easing.InOutQuad
        }
    }

    Repeater {
        model: carousel.count > 1 ? [
            { name: "previousBanner", glyph: "\ue5cb", left: true },
            { name: "nextBanner", glyph: "\ue5cc", left: false }
        ] : []
        delegate: Rectangle {
            id: arrow
            required property var modelData
            objectName: arrow.modelData.name
            width: 32
            height: 32
            radius: 16
            x: arrow.modelData.left ? 8 : carousel.width - width - 8
            y: (carousel.pageHeight - height) / 2
            color: AppTheme.carouselArrow

            AppIcon {
                anchors.centerIn: parent
                icon: arrow.modelData.glyph
                size: 22
                color: AppTheme.onColor
            }
            MouseArea {
                anchors.fill: parent
                onClicked: arrow.modelData.left ? carousel.goToPreviousPage() : carousel.goToNextPage()
            }
        }
    }

    Row {
        objectName: "bannerDots"
        visible: carousel.count > 1
        anchors.horizontalCenter: parent.horizontalCenter
        y: carousel.pageHeight + 8
        spacing: 8

        Repeater {
            model: carousel.count > 1 ? carousel.count : 0
            delegate: Rectangle {
                id: dot
                required property int index
                objectName: "bannerDot" + dot.index
                width: 8
                height: 8
                radius: 4
                color: Math.round(carousel.position) === dot.index ? AppTheme.primaryBlue : AppTheme.dotIdle

                MouseArea {
                    anchors.fill: parent
                    onClicked: carousel.animateToPage(dot.index)
                }
            }
        }
    }
}
