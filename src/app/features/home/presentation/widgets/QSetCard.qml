pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// One recommended set: its picture, or its place's colour with an icon
// chosen from the title, under a shade that keeps the white title legible.
Item {
    id: card

    required property int index
    required property double qsetId
    required property string title
    required property string thumbnail
    required property int visibleScope
    // Chosen from the title (HomeNotifier::getIconForQSet).
    required property string icon
    // Cards past the grid's two rows take no space and load nothing.
    property bool shown: true
    // Where the picture is drawn: an item beneath the card with the card's
    // parent's geometry, shared by the cards of a grid; the card itself
    // without one.
    property Item pictureLayer: null

    signal tapped()

    // A card being removed has index -1 for its last moments.
    readonly property color tint: AppTheme.homeSetTints[Math.max(card.index, 0) % 6]
    readonly property bool fallback: card.thumbnail === "" || picture.status === Image.Error

    visible: card.shown

    // The picture is cut to these corners as it is decoded: the shade over
    // it is rounded, and a square picture would show past it.
    readonly property int radius: 16

    // Behind a picture that covers it whole, the colour would only be drawn.
    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: card.tint
        visible: !picture.visible
    }

    Image {
        id: picture
        objectName: "qsetPicture"
        parent: card.pictureLayer ?? card
        x: card.pictureLayer ? card.x : 0
        y: card.pictureLayer ? card.y : 0
        width: card.width
        height: card.height
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize.width: pictureSize.width
        sourceSize.height: pictureSize.height
        // Decoded at the size shown and cut to it: a landscape cover on this
        // portrait card would otherwise keep twice the pixels it shows.
        source: card.shown && pictureSize.ready && card.thumbnail !== ""
                ? "image://cover/" + encodeURIComponent(card.thumbnail) + "/" + card.radius : ""
        visible: card.visible && picture.status === Image.Ready

        SettledSize {
            id: pictureSize
            item: picture
        }
    }

    // The spinner and the fallback are made only while they show.
    Repeater {
        model: picture.status === Image.Loading ? 1 : 0
        delegate: BusyIndicator {
            anchors.centerIn: parent
            width: 28
            height: 28
        }
    }

    Repeater {
        model: card.fallback ? 1 : 0
        delegate: Item {
            objectName: "qsetFallback"
            anchors.fill: parent

            Rectangle {
                anchors.centerIn: parent
                width: 64
                height: 64
                radius: 12
                color: AppTheme.onColor
                opacity: 0.6
            }
            AppIcon {
                objectName: "qsetIcon"
                anchors.centerIn: parent
                icon: card.icon
                size: 36
                color: AppTheme.homeSetIcon
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: parent.height * 0.6
        radius: card.radius
        gradient: Gradient {
            GradientStop { position: 0; color: AppTheme.pictureShadeClear }
            GradientStop { position: 1; color: AppTheme.pictureShade }
        }
    }

    Rectangle {
        objectName: "vipPill"
        visible: card.visibleScope === 3
        x: 12
        y: 12
        height: vipText.implicitHeight + 4
        width: vipText.implicitWidth + 14
        radius: height / 2
        color: AppTheme.starAmber

        Label {
            id: vipText
            anchors.centerIn: parent
            text: "VIP"
            font.pixelSize: 11
            font.bold: true
            color: AppTheme.onColor
        }
    }

    Text {
        objectName: "qsetTitle"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        text: ServiceText.isolated(card.title)
        clip: true
        textFormat: Text.PlainText
        color: AppTheme.onColor
        font.family: AppTheme.fontFamily
        font.pixelSize: 15
        font.bold: true
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }

    MouseArea {
        anchors.fill: parent
        onClicked: card.tapped()
    }
}
