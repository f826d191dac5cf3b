import QtQuick
import QtQuick.Controls

// A page that reacts to nothing, to stand on top of the login page.
Page {
    objectName: "quietPage"
}
