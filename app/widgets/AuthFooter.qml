import QtQuick
import Avilune

// "FOR SIMULATION USE ONLY" along the bottom of the account screens.
Rectangle {
    anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
    height: 44
    color: Colors.fixedBackground
    Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 1; color: Colors.fixedBorder }
    AppText {
        anchors.centerIn: parent
        text: "FOR SIMULATION USE ONLY"
        color: Colors.fixedAmber
        font.pixelSize: 11
        font.bold: true
        font.letterSpacing: 2
    }
}
