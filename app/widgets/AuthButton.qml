import QtQuick
import Avilune

// The full-width action button of the account screens: bordered in its
// colour on a faint tint; while busy, disabled with a grey border and a spinner.
Rectangle {
    id: button
    property string text
    property color accent: Colors.fixedGreen
    property bool busy: false
    signal clicked()

    height: 52
    color: busy ? "transparent" : Qt.rgba(accent.r, accent.g, accent.b, 0.1)
    border.width: busy ? 1 : 2
    border.color: busy ? Colors.fixedDimText : accent

    AppText {
        anchors.centerIn: parent
        visible: !button.busy
        text: button.text
        color: button.accent
        font.pixelSize: 15
        font.bold: true
        font.letterSpacing: 3
    }
    ProgressSpinner {
        anchors.centerIn: parent
        visible: button.busy
        color: button.accent
        size: 20
    }
    PressArea {
        anchors.fill: parent
        name: button.text
        enabled: !button.busy
        onClicked: button.clicked()
    }
}
