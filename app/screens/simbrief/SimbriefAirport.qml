import QtQuick
import Avilune

// An airport of the route: its ICAO code above its name.
Column {
    id: airport
    property string code
    property string name
    property string namePrefix // objectName prefix of the two texts

    spacing: 2

    AppText {
        objectName: airport.namePrefix + "Icao"
        width: airport.width
        horizontalAlignment: Text.AlignHCenter
        text: airport.code
        color: Colors.green
        font.pixelSize: Theme.headingLarge
        font.bold: true
        font.letterSpacing: 2
    }
    AppText {
        objectName: airport.namePrefix + "Name"
        width: airport.width
        horizontalAlignment: Text.AlignHCenter
        text: airport.name
        color: Colors.dimText
        font.pixelSize: Theme.smallSize
        maximumLineCount: 1
    }
}
