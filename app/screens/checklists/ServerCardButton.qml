import QtQuick
import Avilune

// An outlined card action: an icon with an optional label, in one colour.
Rectangle {
    id: button
    property string icon
    property string label
    property color tone: Colors.fixedCyan
    signal clicked()

    implicitWidth: content.implicitWidth + (label === "" ? 16 : 24)
    implicitHeight: 34
    color: area.pressed ? Colors.tint(tone, 0.15) : "transparent"
    border.width: 1
    border.color: tone

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: button.icon
            size: 18
            color: button.tone
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.label !== ""
            text: button.label
            color: button.tone
            font.pixelSize: 12
            font.bold: true
            font.letterSpacing: 1
        }
    }
    MouseArea { id: area; anchors.fill: parent; onClicked: button.clicked() }
}
