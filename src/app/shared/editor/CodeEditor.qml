pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane.Editor

// The editor viewport: line numbers, the code itself (no wrap, scrolled in
// both directions) and, for long programs, a button back to the first line.
// Alt+Enter and Alt+Shift+Enter ask the page to run or submit while the
// editor has the focus; the page's own shortcuts take them first when bound.
FocusScope {
    id: root

    required property CodeEditorController controller
    property real fontSize: 14
    readonly property string fontFamily: "Noto Sans Mono CJK SC"
    readonly property alias textEdit: edit
    readonly property alias flickable: flick
    // The palette; the page passes its theme's (defaults: the light one).
    property bool darkTheme: false
    property color backgroundColor: "#FFFFFF"
    property color textColor: "#000000"
    property color selectionColor: "#ADD6FF"
    property color selectedTextColor: "#000000"
    property color lineNumberColor: "#9E9E9E"
    readonly property bool showsBackToTop: root.controller !== null && root.controller.lineCount >= 30

    signal runRequested()
    signal submitRequested()

    // Replaces the selection (or inserts at the caret) and leaves the caret
    // right after the inserted text.
    function insertText(text: string) {
        edit.cursorPosition = root.controller.insertText(text, edit.selectionStart, edit.selectionEnd);
    }

    function scrollEditorToTop() {
        edit.cursorPosition = 0;
        // After the next frame, when the caret has moved and the layout is
        // current; a Timer dies with the editor, so a closed page is safe.
        scrollTopTimer.restart();
    }

    clip: true

    Rectangle {
        objectName: "editorBackground"
        anchors.fill: parent
        color: root.backgroundColor
    }

    Binding {
        target: root.controller
        property: "darkTheme"
        value: root.darkTheme
    }

    LineNumberGutter {
        id: gutter
        objectName: "editorGutter"
        anchors.left: root.left
        anchors.top: root.top
        anchors.bottom: root.bottom
        width: gutter.implicitWidth
        document: edit.textDocument
        fontSize: root.fontSize
        fontFamily: root.fontFamily
        contentY: flick.contentY - edit.y
        color: root.lineNumberColor
    }

    Flickable {
        id: flick
        objectName: "editorFlickable"
        anchors.left: gutter.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: Math.max(width, edit.implicitWidth)
        contentHeight: Math.max(height, edit.implicitHeight)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        ScrollBar.horizontal: ScrollBar {}

        function ensureVisible(r: rect) {
            if (contentX >= r.x)
                contentX = r.x;
            else if (contentX + width <= r.x + r.width)
                contentX = r.x + r.width - width;
            if (contentY >= r.y)
                contentY = r.y;
            else if (contentY + height <= r.y + r.height)
                contentY = r.y + r.height - height;
        }

        TextEdit {
            id: edit
            objectName: "codeEditorText"
            width: flick.contentWidth
            height: flick.contentHeight
            padding: 0
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.NoWrap
            font.family: root.fontFamily
            font.pixelSize: Math.round(root.fontSize)
            tabStopDistance: fontInfo.averageCharacterWidth * 4
            color: root.textColor
            selectionColor: root.selectionColor
            selectedTextColor: root.selectedTextColor
            selectByMouse: true
            persistentSelection: true
            focus: true

            FontMetrics {
                id: fontInfo
                font: edit.font
            }

            Component.onCompleted: {
                root.controller.document = edit.textDocument;
                edit.cursorPosition = edit.length;
            }
            onCursorRectangleChanged: flick.ensureVisible(edit.cursorRectangle)

            Keys.onPressed: event => {
                if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                    return;
                const mods = event.modifiers & (Qt.ShiftModifier | Qt.AltModifier | Qt.ControlModifier | Qt.MetaModifier);
                if (mods === (Qt.AltModifier | Qt.ShiftModifier)) {
                    event.accepted = true;
                    root.submitRequested();
                } else if (mods === Qt.AltModifier) {
                    event.accepted = true;
                    root.runRequested();
                } else if (mods === Qt.ShiftModifier) {
                    // The text control would insert U+2028, which is no line
                    // break for a compiler.
                    event.accepted = true;
                    root.insertText("\n");
                }
            }
        }
    }

    Connections {
        target: root.controller
        // A fresh template: no selection, the caret after the text, so the
        // symbol toolbar appends.
        function onTextReset() {
            edit.cursorPosition = edit.length;
        }
    }

    Timer {
        id: scrollTopTimer
        interval: 0
        onTriggered: {
            flick.contentX = 0;
            flick.contentY = 0;
        }
    }

    RoundButton {
        id: backToTop
        objectName: "backToTopButton"
        visible: root.showsBackToTop
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        focusPolicy: Qt.NoFocus
        font.family: "Material Icons"
        font.pixelSize: 20
        text: "\ue5d8" // arrow_upward
        ToolTip.visible: hovered
        ToolTip.text: "返回第一行"
        onClicked: root.scrollEditorToTop()
    }
}
