import QtQuick
import Avilune

// A small framed label in an accent colour.
Rectangle {
    id: badge
    property string text
    property color accent: Colors.secondaryText
    property int fontSize: 10

    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 6
    color: Colors.tint(accent, 0.12)
    border.width: 1
    border.color: Colors.tint(accent, 0.5)

    AppText {
        id: label
        anchors.centerIn: parent
        text: badge.text
        color: badge.accent
        font.pixelSize: badge.fontSize
        font.bold: true
        font.letterSpacing: 1
    }
}
