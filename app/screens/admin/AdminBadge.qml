import QtQuick
import Avilune

// A small bordered label of the administration panel.
Rectangle {
    id: badge
    property string text
    property color tone: Colors.cyan
    width: badgeLabel.implicitWidth + 10
    height: badgeLabel.implicitHeight + 4
    color: "transparent"
    border.width: 1
    border.color: tone
    AppText {
        id: badgeLabel
        anchors.centerIn: parent
        text: badge.text
        color: badge.tone
        font.pixelSize: 9
        font.bold: true
        font.letterSpacing: 1
    }
}
