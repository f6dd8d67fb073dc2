import QtQuick
import Avilune

// A framed text button in an accent colour that the keyboard reaches with Tab
// and presses with Enter or Space. While `busy` it shows a small progress
// circle instead of its text and does not react.
Rectangle {
    id: button
    property string text
    property color accent: Colors.cyan
    property bool busy: false
    property int fontSize: 13
    signal clicked()

    implicitWidth: Math.max(88, label.implicitWidth + 28)
    implicitHeight: 44
    color: "transparent"
    border.width: 1
    border.color: accent
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: button.text
    Accessible.focusable: true
    Accessible.onPressAction: button.press()

    function press() {
        if (!button.busy)
            button.clicked()
    }

    AppText {
        id: label
        anchors.centerIn: parent
        visible: !button.busy
        text: button.text
        color: button.accent
        font.pixelSize: button.fontSize
        font.bold: true
        font.letterSpacing: 2
    }
    ProgressSpinner {
        anchors.centerIn: parent
        visible: button.busy
        color: button.accent
        size: 18
    }
    MouseArea { anchors.fill: parent; onClicked: button.press() }
    Keys.onReturnPressed: button.press()
    Keys.onEnterPressed: button.press()
    Keys.onSpacePressed: button.press()
    FocusFrame {}
}
