import QtQuick
import QtQuick.Controls.Material

ApplicationWindow {
    id: window
    width: 1200
    height: 800
    visible: true
    title: "Morvane"
}
