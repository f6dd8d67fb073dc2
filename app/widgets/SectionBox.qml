import QtQuick
import Avilune

// A framed block with a title bar (panel fill, bold title) above its content;
// the content items stack in a column.
Rectangle {
    id: box
    property string title
    property color titleColor: Colors.text
    default property alias content: body.data
    property alias spacing: body.spacing

    implicitHeight: titleBar.height + body.implicitHeight + 20
    color: "transparent"
    border.width: 1
    border.color: Colors.border

    Rectangle {
        id: titleBar
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 1 }
        height: 32
        color: Colors.panel
        AppText {
            objectName: "sectionTitle"
            anchors { left: parent.left; right: parent.right; leftMargin: 10; rightMargin: 10; verticalCenter: parent.verticalCenter }
            text: box.title
            color: box.titleColor
            font.pixelSize: 12
            font.bold: true
            font.letterSpacing: 2
        }
    }

    Column {
        id: body
        anchors { left: parent.left; right: parent.right; top: titleBar.bottom; margins: 10 }
        spacing: 6
    }
}
