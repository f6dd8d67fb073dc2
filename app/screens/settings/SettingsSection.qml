import QtQuick
import Avilune

// A box of the settings screen: a title strip over its content. Keeps the
// day colours in night mode.
Rectangle {
    id: section
    property string title
    default property alias content: body.data

    implicitHeight: titleStrip.height + body.implicitHeight + 2 * 16
    color: "transparent"
    border.width: 1
    border.color: Colors.fixedBorder

    Rectangle {
        id: titleStrip
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 1 }
        height: 40
        color: Colors.fixedPanel
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Colors.fixedBorder }
        AppText {
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            text: section.title
            color: Colors.fixedText
            font.pixelSize: 13
            font.bold: true
            font.letterSpacing: 2
        }
    }

    Column {
        id: body
        anchors { left: parent.left; right: parent.right; top: titleStrip.bottom; margins: 16 }
        spacing: 12
    }
}
