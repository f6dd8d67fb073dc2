import QtQuick
import Avilune

// A bordered box of the plan with its title on a header-coloured bar; what
// it holds goes into its column.
Rectangle {
    id: section
    property string title
    default property alias content: body.data

    implicitHeight: body.y + body.implicitHeight + 13
    color: "transparent"
    border.width: 1
    border.color: Colors.border

    Rectangle {
        id: titleBar
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 1 }
        height: 32
        color: Colors.panel
        AppText {
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 12; rightMargin: 12 }
            text: section.title
            font.pixelSize: Theme.labelSize
            font.bold: true
            font.letterSpacing: 2
        }
    }

    Column {
        id: body
        anchors { left: parent.left; right: parent.right; leftMargin: 12; rightMargin: 12 }
        y: titleBar.height + 12
        spacing: 6
    }
}
