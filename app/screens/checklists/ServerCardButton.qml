import QtQuick
import Avilune

// An outlined card action: an icon with an optional label, in one colour.
Rectangle {
    id: button
    property string icon
    property string label
    // What a screen reader says: the label, or this for an icon alone.
    property string accessibleName: label
    property color tone: Colors.fixedCyan
    signal clicked()
    readonly property bool keyboardOn: area.activeFocus
    // Puts the keyboard on this button, with its ring.
    function takeKeyboardFocus() { area.forceActiveFocus(Qt.TabFocusReason) }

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
    PressArea { id: area; anchors.fill: parent; name: button.accessibleName; onClicked: button.clicked() }
}
