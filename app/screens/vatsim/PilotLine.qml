import QtQuick
import Avilune

// A departing or arriving pilot: direction, callsign, type, the other
// airport, and level and speed on the right.
Item {
    id: line
    required property string direction
    required property string directionRole
    required property string callsign
    required property string aircraft
    required property string otherAirport
    required property string levelAndSpeed

    objectName: "pilot_" + callsign
    implicitHeight: 26

    Row {
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        spacing: 10
        AppText { width: 32; text: line.direction; color: Colors.named[line.directionRole]; font.bold: true; font.pixelSize: 11 }
        AppText { width: 84; text: line.callsign; font.pixelSize: 12 }
        AppText { width: 44; text: line.aircraft; color: Colors.secondaryText; font.pixelSize: 12 }
        AppText { text: line.otherAirport; color: Colors.dimText; font.pixelSize: 12 }
    }
    AppText {
        objectName: "levelAndSpeed"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        text: line.levelAndSpeed
        color: Colors.dimText
        font.pixelSize: 11
    }
}
