pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// One banner: its picture over a blue ground, darkened towards the bottom
// left so the white title stays legible. A picture that cannot be loaded
// leaves the ground.
Item {
    id: item

    required property int index
    required property string title
    required property string imageUrl

    signal tapped()

    Rectangle {
        anchors.fill: parent
        radius: 16
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: AppTheme.bannerStart }
            GradientStop { position: 1; color: AppTheme.bannerEnd }
        }
    }

    // Decoded at the size shown, its corners the ground's.
    RoundedPicture {
        id: picture
        objectName: "bannerPicture"
        anchors.fill: parent
        radius: 16
        source: item.imageUrl
        visible: picture.status === Image.Ready
    }

    Rectangle {
        anchors.fill: parent
        visible: picture.visible
        radius: 16
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: AppTheme.pictureShade }
            GradientStop { position: 1; color: AppTheme.pictureShadeClear }
        }
    }

    Label {
        objectName: "bannerTitle"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 56
        anchors.rightMargin: 56
        text: item.title
        textFormat: Text.PlainText
        color: AppTheme.onColor
        font.family: AppTheme.fontFamily
        font.pixelSize: 24
        font.bold: true
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }

    MouseArea {
        anchors.fill: parent
        onClicked: item.tapped()
    }
}
