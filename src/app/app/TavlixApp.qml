pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Morvane

// The root window: theme mode from the service preferences, the router's
// stack, and the one snack-bar host of the app.
ApplicationWindow {
    id: window
    width: 1280
    height: 800
    minimumWidth: 360
    minimumHeight: 560
    visible: true
    title: "Morvane"

    readonly property ThemeModeNotifier themeMode: PreferenceProviders.themeModeProvider
    readonly property AppRouter router: RouterProviders.appRouterProvider
    readonly property bool dark: themeMode.mode === ThemeModeNotifier.Dark
                                 || (themeMode.mode === ThemeModeNotifier.System
                                     && ThemeSupport.systemDark)

    Material.theme: window.dark ? Material.Dark : Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary
    Material.background: AppTheme.pageBackground
    Material.foreground: AppTheme.foreground
    color: AppTheme.pageBackground
    font.family: AppTheme.fontFamily
    font.pixelSize: 14

    onDarkChanged: AppTheme.isDark = window.dark
    Component.onCompleted: AppTheme.isDark = window.dark

    // Esc and the mouse's back button leave a pushed page, unless a dialog is
    // open; in a text being typed, Esc first leaves the text.
    function goBack(): bool {
        if (!window.router.canPop || PopupCloser.anyOpen(window, snackBars.popup))
            return false
        window.router.pop()
        return true
    }

    RouterView {
        id: routerView
        objectName: "routerView"
        anchors.fill: parent
        router: window.router
        // Keys nobody else took end here.
        focus: true

        Keys.onEscapePressed: event => {
            const item = window.activeFocusItem
            if ((item instanceof TextInput || item instanceof TextEdit) && !item.readOnly) {
                routerView.forceActiveFocus()
                event.accepted = true
                return
            }
            event.accepted = window.goBack()
        }

        MouseArea {
            anchors.fill: parent
            z: 1
            acceptedButtons: Qt.BackButton
            onPressed: mouse => mouse.accepted = window.goBack()
        }
    }

    Connections {
        target: window.router
        // A pushed page is never hidden under a dialog left open.
        function onAboutToNavigate() {
            PopupCloser.closeAll(window, snackBars.popup)
        }
    }

    SnackBarHost {
        id: snackBars
        objectName: "snackBarHost"
    }
}
