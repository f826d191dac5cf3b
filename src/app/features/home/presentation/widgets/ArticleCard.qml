pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// One article: its cover, 100 high, and the title below it.
Rectangle {
    id: card

    required property double articleId
    required property string title
    required property string coverUrl

    signal tapped()

    width: 160
    height: 180
    radius: 12
    color: AppTheme.card
    border.color: AppTheme.divider

    Rectangle {
        id: coverArea
        x: 1
        y: 1
        width: parent.width - 2
        height: 100
        radius: 12
        color: AppTheme.sampleFill

        AppIcon {
            objectName: "coverIcon"
            anchors.centerIn: parent
            visible: cover.status !== Image.Ready
            icon: cover.status === Image.Loading ? "\ue3f4" : "\uef42" // image, article
            size: 32
            color: AppTheme.hint
        }

        Image {
            id: cover
            objectName: "articleCover"
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            sourceSize.width: cover.width
            sourceSize.height: cover.height
            source: cover.width > 0 ? card.coverUrl : ""
            visible: cover.status === Image.Ready
        }
    }

    Label {
        objectName: "articleTitle"
        anchors.top: coverArea.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 10
        text: ServiceText.isolated(card.title)
        clip: true
        textFormat: Text.PlainText
        color: AppTheme.foreground
        font.family: AppTheme.fontFamily
        font.pixelSize: 14
        font.weight: Font.Medium
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }

    MouseArea {
        anchors.fill: parent
        onClicked: card.tapped()
    }
}
