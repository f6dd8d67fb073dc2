import QtQuick
import Avilune

// An airport of the route: its ICAO code above its name. A tap, Enter or
// Space opens its weather.
Item {
    id: airport
    property string code
    property string name
    property string namePrefix // objectName prefix of the two texts
    signal activated()

    implicitHeight: texts.implicitHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: "Weather at " + airport.code
    Accessible.focusable: true
    Accessible.onPressAction: airport.activated()
    Keys.onReturnPressed: airport.activated()
    Keys.onEnterPressed: airport.activated()
    Keys.onSpacePressed: airport.activated()

    Column {
        id: texts
        width: airport.width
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
    MouseArea { anchors.fill: parent; onClicked: airport.activated() }
    FocusFrame {}
}
