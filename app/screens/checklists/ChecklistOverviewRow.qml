import QtQuick
import Avilune

// One checklist of the overview: its name, a dotted leader and its progress
// (DONE, checked/total while in progress, the item count while untouched).
Rectangle {
    id: row
    required property string checklistId
    required property string name
    required property string progressMark
    required property bool isComplete
    required property bool inProgress
    signal tapped(string id)

    objectName: "checklistRow_" + row.checklistId
    height: 52
    color: area.pressed ? Colors.tint(Colors.text, 0.06) : Colors.background

    Rectangle {
        objectName: "progressBar"
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        width: 4
        color: row.inProgress ? Colors.inProgress : "transparent"
    }
    AppText {
        id: nameLabel
        objectName: "checklistName"
        anchors { left: parent.left; leftMargin: 20; right: dots.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        elide: Text.ElideRight
        text: row.name.toUpperCase()
        color: row.isComplete ? Colors.complete : Colors.text
        font.pixelSize: 15
        font.letterSpacing: 1
    }
    Item {
        id: dots
        anchors { right: mark.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        width: 40; height: 20
        clip: true
        AppText {
            anchors.centerIn: parent
            text: "........"
            color: Colors.tint(nameLabel.color, 0.2)
            font.pixelSize: 14
        }
    }
    AppText {
        id: mark
        objectName: "checklistMark"
        anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
        text: row.progressMark
        color: row.isComplete ? Colors.complete : row.inProgress ? Colors.inProgress : Colors.untouched
        font.pixelSize: 15
        font.bold: row.isComplete
    }
    Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Colors.border }
    PressArea { id: area; anchors.fill: parent; name: row.name; ringInside: true; description: row.progressMark; onClicked: row.tapped(row.checklistId) }
}
