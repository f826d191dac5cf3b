pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// Shows the router's stack in a StackView: one page per entry, built from the
// route's page with the entry's parameters and kept while the entry is.
Item {
    id: root

    required property AppRouter router
    // Route name → component URL, taking precedence over the router's table
    // (tests and demos put their own pages here).
    property var pageOverrides: ({})
    // Every route without an override shows this page instead, given the
    // route's name and location: for tests of the routing itself.
    property url standInPage
    readonly property alias stackView: stack

    property var _shownKeys: []
    property var _shownItems: []
    property bool _syncing: false
    property bool _pending: false

    readonly property string _errorPage: "qrc:/Morvane/core/router/RouteErrorPage.qml"

    function _pageOf(entry) {
        const override = root.pageOverrides[entry.name]
        if (entry.kind === "page" && override)
            return { url: override, properties: entry.params }
        if (entry.kind === "page" && root.standInPage.toString() !== "")
            return { url: root.standInPage,
                     properties: { routeName: entry.name, location: entry.location } }
        const properties = Object.assign({}, entry.properties)
        if (entry.kind !== "page")
            properties.router = root.router
        return { url: entry.url, properties: properties }
    }

    // The view builds its pages itself: a StackView left to build a page that
    // fails (a required property unset) ends with a wrong depth. A page that
    // fails gives the error page, so the view stays one page per entry.
    function _create(entry) {
        const page = root._pageOf(entry)
        const component = Qt.createComponent(page.url)
        const item = component.status === Component.Ready
            ? component.createObject(stack, page.properties) : null
        if (item)
            return item
        console.warn("RouterView: the page of", entry.name || entry.location, "failed:",
                     component.errorString())
        return Qt.createComponent(root._errorPage).createObject(stack, {
            location: entry.location, reason: "loadFailed", router: root.router })
    }

    function sync() {
        if (root._syncing) {
            // A page built during this pass navigated; catch up afterwards.
            root._pending = true
            return
        }
        root._syncing = true
        try {
            do {
                root._pending = false
                const entries = root.router.entries
                const shown = root._shownKeys
                let keep = 0
                while (keep < entries.length && keep < shown.length
                       && shown[keep] === entries[keep].key)
                    ++keep
                const items = root._shownItems.slice(0, keep)
                const removed = root._shownItems.slice(keep)
                let next = keep
                if (removed.length > 0) {
                    if (keep < entries.length) {
                        if (removed.length > 1)
                            stack.pop(stack.get(keep, StackView.DontLoad), StackView.Immediate)
                        const item = root._create(entries[keep])
                        stack.replace(item, {}, StackView.Immediate)
                        items.push(item)
                        next = keep + 1
                    } else if (keep > 0) {
                        stack.pop(stack.get(keep - 1, StackView.DontLoad), StackView.Immediate)
                    } else {
                        stack.clear(StackView.Immediate)
                    }
                }
                for (let i = next; i < entries.length; ++i) {
                    const item = root._create(entries[i])
                    stack.push(item, {}, StackView.Immediate)
                    items.push(item)
                }
                root._shownKeys = entries.map(entry => entry.key)
                root._shownItems = items
                for (const item of removed)
                    item.destroy()
            } while (root._pending)
        } finally {
            root._syncing = false
        }
    }

    StackView {
        id: stack
        objectName: "routerStack"
        anchors.fill: parent
    }

    Connections {
        target: root.router
        function onStackChanged() { root.sync() }
    }

    Component.onCompleted: root.sync()
}
