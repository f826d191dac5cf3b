import QtQuick
import QtQuick.Controls

// A routed page as features write them: parameters as properties.
Page {
    required property int id
    property var qsetId
}
