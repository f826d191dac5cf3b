import QtQuick
import QtTest
import Morvane.Test
import Morvane

Item {
    id: root
    width: 800
    height: 600

    // A 40 x 20 and a 2000 x 10 picture.
    readonly property string small: "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAACgAAAAUCAIAAABwJOjsAAAAJElEQVR4nO3NMQ0AAAwEofdvupVxCwk7uy3RrGKxWCwWi8WJB336HQ594lo5AAAAAElFTkSuQmCC"
    readonly property string wide: "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAB9AAAAAKCAIAAABjWFLpAAAAbklEQVR4nO3OQQkAQRAEsfFv+k7EPhqKQATkvjsAAAAAAODRfgAAAAAAAAH7AQAAAAAABOwHAAAAAAAQsB8AAAAAAEDAfgAAAAAAAAH7AQAAAAAABOwHAAAAAAAQsB8AAAAAAEDAfgAAAAAAAAE/Iw3WZGBwMRQAAAAASUVORK5CYII="

    Component {
        id: pageComponent
        Flickable {
            id: flick
            property alias html: content.html
            width: 800
            height: 600
            contentHeight: column.height
            Column {
                id: column
                width: flick.width
                Text {
                    text: "heading"
                    height: 100
                }
                QuestionHtmlText {
                    id: content
                    objectName: "content"
                    width: parent.width - 48
                }
            }
        }
    }

    ScaledTestCase {
        name: "QuestionHtmlText"
        when: windowShown

        function itemsNamed(item, name) {
            let found = []
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.objectName === name)
                    found.push(child)
                found = found.concat(itemsNamed(child, name))
            }
            return found
        }

        function test_thousandsOfPicturesShowTheTextAtOnce() {
            const parts = ["<p>intro text</p>"]
            for (let i = 0; i < 15000; ++i) // just under the bound of what is shown
                parts.push('<img src="http://127.0.0.1:9/p' + i + '.png" width="24" height="24">')
            parts.push("<p>closing text</p>")
            // Laid out first with no room at all, as a page is before its layout.
            const page = createTemporaryObject(pageComponent, root, { html: parts.join(""), width: 0 })
            wait(0)
            verify(itemsNamed(page, "htmlPicture").length < 200)
            page.width = 800
            wait(0)
            const texts = itemsNamed(page, "htmlText")
            verify(texts.length >= 1)
            verify(texts[0].getText(0, texts[0].length).indexOf("intro text") >= 0)
            // Only the pictures near the screen exist, each with its place kept.
            let pictures = itemsNamed(page, "htmlPicture")
            verify(pictures.length > 0 && pictures.length < 200, pictures.length)
            verify(pictures.every(picture => picture.height > 0))

            // The end is there once the text is whole, however slow the build
            // is to make it.
            tryVerify(() => !findChild(page, "content").splitting, 60000 * testTimeFactor)
            page.contentY = page.contentHeight - page.height
            tryVerify(() => {
                page.contentY = page.contentHeight - page.height
                return itemsNamed(page, "htmlText").some(t => t.getText(0, t.length).indexOf("closing text") >= 0)
            }, 20000 * testTimeFactor)
            pictures = itemsNamed(page, "htmlPicture")
            verify(pictures.length < 200, pictures.length)
        }

        function test_picturesTakeTheirShownSize() {
            const page = createTemporaryObject(pageComponent, root, {
                html: '<p>a</p><img src="' + root.small + '" width="80" height="40"><img src="' + root.small
                      + '"><img src="' + root.wide + '"><img src="http://127.0.0.1:9/gone.png" alt="图一">'
            })
            tryVerify(() => itemsNamed(page, "htmlPicture").length === 4)
            const pictures = itemsNamed(page, "htmlPicture")
            const image = p => itemsNamed(p, "picture")[0]
            // Sized by its attributes before and after it loads.
            compare(image(pictures[0]).width, 80)
            compare(image(pictures[0]).height, 40)
            tryCompare(image(pictures[1]), "status", Image.Ready)
            compare(image(pictures[1]).width, 40)
            compare(image(pictures[1]).height, 20)
            // Wider than the text: decoded and shown at the text's width.
            tryCompare(image(pictures[2]), "status", Image.Ready)
            compare(image(pictures[2]).sourceSize.width, 752)
            compare(image(pictures[2]).width, 752)
            verify(Math.abs(image(pictures[2]).height - 3.76) < 0.5, image(pictures[2]).height)
            // A picture that never comes keeps a place with its text.
            tryCompare(image(pictures[3]), "status", Image.Error, 5000 * testTimeFactor)
            verify(pictures[3].height > 8)
            const alt = itemsNamed(pictures[3], "pictureAlt")[0]
            verify(alt.visible && alt.text === "图一")
        }

        function test_textBlocksKeepTheLookOfTheText() {
            const page = createTemporaryObject(pageComponent, root, { html: "<p>a&amp;b <a href=\"https://x.org\">l</a></p>" })
            wait(0)
            const texts = itemsNamed(page, "htmlText")
            compare(texts.length, 1)
            verify(texts[0].selectByMouse && texts[0].readOnly)
            compare(texts[0].textFormat, TextEdit.RichText)
            verify(texts[0].getText(0, texts[0].length).indexOf("a&b l") >= 0)
        }
    }
}
