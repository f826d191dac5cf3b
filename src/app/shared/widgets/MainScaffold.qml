pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// The page shell of a signed-in screen: AppScaffold fed with the current
// user and score, its navigation going through the router. A destination
// replaces the whole stack; settings and the profile are pushed.
AppScaffold {
    id: shell

    // Anything with go(location) and push(location); the app's router unless
    // a test gives its own.
    property var router: null
    // False while a page has nothing to leave from safely (a destination
    // then does nothing).
    property bool navigationEnabled: true

    readonly property CurrentUserHolder currentUser: AuthProviders.currentUserProvider
    // Read only where the rail shows, which is what starts the first load.
    readonly property AsyncHolder userStats: shell.mobile ? null : AuthProviders.userStatsProvider

    function navigator(): var {
        return shell.router ? shell.router : RouterProviders.appRouterProvider
    }

    user: shell.currentUser.hasUser ? shell.currentUser.user : null
    // Loading and failure carry no value, which the rail shows as "--".
    score: shell.userStats && shell.userStats.hasValue ? shell.userStats.value : undefined

    onDestinationSelected: (index, location) => {
        if (shell.navigationEnabled)
            shell.navigator().go(location)
    }
    // A screen pushed on another offers its way back.
    canGoBack: !!shell.navigator().canPop
    onBackRequested: shell.navigator().pop()
    onSettingsRequested: shell.navigator().push("/settings")
    onProfileRequested: shell.navigator().push("/me")
}
