pragma ComponentBehavior: Bound
import QtQuick
import Avilune

// One note: a tap opens it, the bin asks before deleting it.
Rectangle {
    id: card
    required property NotesScreen controller
    required property string noteId
    required property string title
    required property string preview
    required property string date
    required property bool isDrawing

    readonly property color accent: card.isDrawing ? Colors.green : Colors.cyan

    objectName: "noteCard_" + card.noteId
    height: Math.max(76, texts.implicitHeight + 24)
    color: openArea.pressed ? Colors.border : Colors.panel
    border.width: 1
    border.color: Colors.border

    PressArea { id: openArea; anchors.fill: parent; name: card.title; ringInside: true; description: card.preview; onClicked: card.controller.openNote(card.noteId) }

    Rectangle {
        id: badge
        anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
        width: 40; height: 40
        color: Colors.tint(card.accent, 0.1)
        border.width: 1
        border.color: card.accent
        MaterialIcon {
            anchors.centerIn: parent
            name: card.isDrawing ? "draw" : "text_fields"
            size: 22
            color: card.accent
        }
    }

    Column {
        id: texts
        anchors { left: badge.right; leftMargin: 12; right: deleteButton.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        spacing: 4
        AppText {
            objectName: "noteTitle"
            width: parent.width
            text: card.title
            font.pixelSize: 15
            font.bold: true
        }
        AppText {
            objectName: "notePreview"
            width: parent.width
            text: card.preview
            color: Colors.notePreview
            font.pixelSize: 12
            wrapMode: Text.Wrap
            maximumLineCount: 2
        }
        AppText {
            objectName: "noteDate"
            text: card.date
            color: Colors.noteDimText
            font.pixelSize: 11
        }
    }

    MaterialIcon {
        id: deleteButton
        objectName: "deleteNote_" + card.noteId
        anchors { right: parent.right; rightMargin: 6; verticalCenter: parent.verticalCenter }
        width: 40; height: 40
        name: "delete"
        size: 22
        color: Colors.fixedRed
        PressArea { anchors.fill: parent; name: "Delete " + card.title; onClicked: card.controller.askDelete(card.noteId) }
    }
}
