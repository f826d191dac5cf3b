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

    RouterView {
        id: routerView
        objectName: "routerView"
        anchors.fill: parent
        router: window.router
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
