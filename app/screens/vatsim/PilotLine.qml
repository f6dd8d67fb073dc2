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
    // Too narrow for one line: level and speed go under the rest, at the right.
    readonly property bool tight: width < facts.implicitWidth + level.implicitWidth + 16
    implicitHeight: tight ? 42 : 26

    Row {
        id: facts
        y: line.tight ? 2 : (line.height - height) / 2
        spacing: 10
        AppText { width: 32; text: line.direction; color: Colors.named[line.directionRole]; font.bold: true; font.pixelSize: 11 }
        AppText { width: 84; text: line.callsign; font.pixelSize: 12 }
        AppText { width: 44; text: line.aircraft; color: Colors.secondaryText; font.pixelSize: 12 }
        AppText { text: line.otherAirport; color: Colors.dimText; font.pixelSize: 12 }
    }
    AppText {
        id: level
        objectName: "levelAndSpeed"
        anchors.right: parent.right
        y: line.tight ? line.height - height - 2 : (line.height - height) / 2
        text: line.levelAndSpeed
        color: Colors.dimText
        font.pixelSize: 11
    }
}
