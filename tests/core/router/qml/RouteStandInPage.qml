import QtQuick
import QtQuick.Controls

// Shows any route in tests of the routing itself: which route it is.
Page {
    required property string routeName
    required property string location
}
