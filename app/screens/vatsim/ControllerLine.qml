import QtQuick
import Avilune

// A controller: facility badge, callsign over name, frequency on the right.
Item {
    id: line
    required property string callsign
    required property string facility
    required property string facilityRole
    required property string name
    required property string frequency
    readonly property color accent: Colors.named[facilityRole]

    objectName: "controller_" + callsign
    implicitHeight: Math.max(40, names.implicitHeight + 12)

    Rectangle {
        id: badge
        objectName: "facilityBadge"
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        width: 40
        height: 22
        color: "transparent"
        border.width: 1
        border.color: line.accent
        AppText { anchors.centerIn: parent; text: line.facility; color: line.accent; font.pixelSize: 10; font.bold: true }
    }
    Column {
        id: names
        anchors { left: badge.right; leftMargin: 10; right: freq.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        AppText { width: parent.width; text: line.callsign; font.bold: true; font.pixelSize: 13 }
        AppText { width: parent.width; visible: text !== ""; text: line.name; color: Colors.secondaryText; font.pixelSize: 10 }
    }
    AppText {
        id: freq
        objectName: "frequency"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        text: line.frequency
        color: Colors.cyan
        font.bold: true
        font.pixelSize: 13
    }
}
