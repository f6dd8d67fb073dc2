import QtQuick
import Avilune

// A full-width framed button in its colour; without an action (`active`
// false) it is drawn in dim grey and ignores taps.
Rectangle {
    id: button
    property string text
    property color accent: Colors.fixedGreen
    property bool active: true
    signal clicked()

    readonly property color shown: active ? accent : Colors.fixedDimText
    implicitHeight: 44
    color: area.pressed && active ? Qt.rgba(shown.r, shown.g, shown.b, 0.15) : "transparent"
    border.width: 1
    border.color: shown

    AppText {
        objectName: button.objectName + "Text"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 16)
        text: button.text
        color: button.shown
        font.pixelSize: 13
        font.bold: true
        font.letterSpacing: 2
    }
    PressArea {
        id: area
        name: button.text
        anchors.fill: parent
        enabled: button.active
        onClicked: button.clicked()
    }
}
