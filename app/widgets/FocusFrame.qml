import QtQuick
import Avilune

// The ring around the item the keyboard acts on: place it inside that item.
// It shows only while the item has the active focus, so taps and clicks,
// which give no focus, never draw it.
Rectangle {
    readonly property bool shown: parent ? parent.activeFocus : false
    anchors.fill: parent
    anchors.margins: -3
    visible: shown
    color: "transparent"
    border.width: 2
    border.color: Colors.focusRing
    z: 10
}
