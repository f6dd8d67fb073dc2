import QtQuick
import Avilune

// The view of a MessageBar: a strip along the bottom edge of the screen.
Rectangle {
    id: bar
    property MessageBarState messages: null

    objectName: "messageBar"
    anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
    height: Math.max(48, label.implicitHeight + 24)
    visible: messages !== null && messages.visible
    color: messages ? Colors.named[messages.backgroundRole] : "transparent"
    z: 100
    Accessible.role: Accessible.AlertMessage
    Accessible.name: label.text

    AppText {
        id: label
        objectName: "messageBarText"
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 16 }
        text: bar.messages ? bar.messages.text : ""
        color: bar.messages ? Colors.named[bar.messages.foregroundRole] : Colors.onAccent
        font.pixelSize: 13
        font.bold: true
        font.letterSpacing: 1
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }

    MouseArea { anchors.fill: parent; onClicked: bar.messages.hide() }
}
