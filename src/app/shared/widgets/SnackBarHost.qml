pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// The window's one snack bar: it shows what `MessageService` is asked to
// say, queued one at a time, above any dialog.
Item {
    id: host

    readonly property int defaultDuration: 4000
    readonly property alias showing: popup.visible
    readonly property alias popup: popup
    readonly property string currentText: host.current ? host.current.text : ""
    readonly property color currentColor: host.current ? host.current.background : "transparent"

    property var current: null
    property var pending: []

    // Plain, or on the error red when `isError`; `durationMs` defaults to 4 s.
    function show(text: string, isError: bool, durationMs: int) {
        showWithColor(text, isError ? AppTheme.errorRed : AppTheme.palette.snackBarBackground, durationMs)
    }

    function showKind(text: string, kind: int, durationMs: int) {
        if (kind === MessageService.Success)
            showWithColor(text, AppTheme.successGreen, durationMs)
        else
            show(text, kind === MessageService.Error, durationMs)
    }

    // For the few messages on their own colour (green confirmations).
    function showWithColor(text: string, background: color, durationMs: int) {
        const duration = durationMs > 0 ? durationMs : host.defaultDuration
        const plain = Qt.colorEqual(background, AppTheme.palette.snackBarBackground)
        host.pending = host.pending.concat([{
            text: text,
            background: background,
            foreground: plain ? AppTheme.palette.snackBarText : AppTheme.onColor,
            duration: duration
        }])
        if (host.current === null)
            host.showNext()
    }

    // Ends the one on screen; the next queued one follows.
    function hideCurrent() {
        timer.stop()
        popup.close()
    }

    function clear() {
        host.pending = []
        hideCurrent()
    }

    function showNext() {
        if (host.pending.length === 0) {
            host.current = null
            return
        }
        host.current = host.pending[0]
        host.pending = host.pending.slice(1)
        timer.interval = host.current.duration
        timer.restart()
        popup.open()
    }

    Connections {
        target: MessageService
        function onRequested(text: string, kind: int, durationMs: int) {
            host.showKind(text, kind, durationMs)
        }
    }

    Timer {
        id: timer
        onTriggered: popup.close()
    }

    Popup {
        id: popup
        objectName: "snackBar"
        parent: Overlay.overlay
        // Above dialogs and their dimmers.
        z: 10000
        modal: false
        focus: false
        closePolicy: Popup.NoAutoClose
        width: parent ? Math.min(parent.width - 24, 600) : 360
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? parent.height - height - 16 : 0
        padding: 0
        onClosed: host.showNext()

        enter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
        }
        exit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
        }

        background: Rectangle {
            objectName: "snackBarBackground"
            radius: 4
            color: host.currentColor
        }

        contentItem: Label {
            objectName: "snackBarText"
            leftPadding: 16
            rightPadding: 16
            topPadding: 14
            bottomPadding: 14
            text: host.currentText
            textFormat: Text.PlainText
            color: host.current ? host.current.foreground : AppTheme.onColor
            font: AppTheme.bodyMedium
            wrapMode: Text.Wrap
        }
    }
}
