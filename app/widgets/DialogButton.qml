import QtQuick
import Avilune

// A flat text button of a dialog; shows a small spinner instead of its text
// while `busy` is set.
Rectangle {
    id: button
    property string text
    property color textColor: Colors.fixedSecondaryText
    property bool bold: false
    property bool busy: false
    signal clicked()

    implicitWidth: Math.max(72, label.implicitWidth + 24)
    implicitHeight: 40
    color: area.pressed && enabled ? Colors.tint(Colors.fixedText, 0.08) : "transparent"
    opacity: enabled ? 1.0 : 0.5

    AppText {
        id: label
        anchors.centerIn: parent
        visible: !button.busy
        text: button.text
        color: button.textColor
        font.pixelSize: 13
        font.bold: button.bold
        font.letterSpacing: 1
    }
    ProgressSpinner {
        anchors.centerIn: parent
        visible: button.busy
        color: button.textColor
        size: 16
    }
    PressArea {
        id: area
        anchors.fill: parent
        name: button.text
        onClicked: button.clicked()
    }
}
