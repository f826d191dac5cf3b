pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Morvane

// Stands in for a route whose page is not built yet. A main destination
// shows it in the signed-in shell, so the learner can still move on.
Page {
    id: root

    required property string routeName
    required property string location

    readonly property int destinationIndex: AppDrawer.mainDestinationPaths.indexOf(root.location.split(/[?#]/)[0])
    // A routing test shows every route as this page, with no session behind
    // it; the shell would start one. Its view builds the page as a child of
    // the StackView it holds.
    readonly property bool routingTest: {
        const view = root.parent ? root.parent.parent as RouterView : null
        return view !== null && view.placeholdersOnly
    }
    readonly property bool framed: root.destinationIndex >= 0 && !root.routingTest

    function labelHost(shells: int): Item {
        if (shells > 0)
            return (shellHost.itemAt(0) as MainScaffold).body
        return root.contentItem
    }

    // A Repeater rather than a Loader: Qt 6.4 refuses to load a bound
    // inline component.
    Repeater {
        id: shellHost
        model: root.framed ? 1 : 0

        MainScaffold {
            objectName: "placeholderShell"
            width: root.availableWidth
            height: root.availableHeight
            selectedIndex: root.destinationIndex
            title: AppDrawer.destinations[root.destinationIndex].label
            body: Item {}
        }
    }

    // One label, in the shell's body when there is one.
    Label {
        objectName: "placeholderName"
        parent: root.labelHost(shellHost.count)
        anchors.centerIn: parent
        font.pixelSize: 20
        textFormat: Text.PlainText
        text: root.routeName
    }
}
