pragma ComponentBehavior: Bound
import QtQuick
import Avilune

Rectangle {
    id: screen
    required property NotesScreen controller
    color: Colors.background

    Rectangle {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        color: Colors.panel

        MaterialIcon {
            objectName: "backButton"
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            width: 40; height: 40
            name: "arrow_back"
            size: 24
            color: Colors.text
            PressArea { anchors.fill: parent; name: "Back"; onClicked: screen.controller.back() }
        }
        Row {
            anchors.centerIn: parent
            spacing: 8
            MaterialIcon { anchors.verticalCenter: parent.verticalCenter; name: "edit_note"; size: 22; color: Colors.fixedCyan }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: "PILOT NOTES"
                font.pixelSize: 16
                font.bold: true
                font.letterSpacing: 2
            }
        }
        QuickSwitcherButton {
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            switcher: screen.controller.switcher
            borderColor: Colors.border
            textColor: Colors.text
            dimColor: Colors.dimText
        }
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Colors.border }
    }

    // A reload keeps the cards in view; the indicator shows while nothing is there yet.
    ProgressSpinner {
        objectName: "notesLoading"
        anchors.centerIn: list
        visible: screen.controller.isLoading && list.count === 0
        color: Colors.fixedCyan
        size: 40
        lineWidth: 3
    }

    Column {
        objectName: "noNotes"
        anchors.centerIn: list
        visible: !screen.controller.isLoading && list.count === 0
        spacing: 10
        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "note_add"
            size: 64
            color: Colors.tint(Colors.noteDimText, 0.3)
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "NO NOTES"
            color: Colors.noteDimText
            font.pixelSize: 16
            font.bold: true
            font.letterSpacing: 2
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Tap + to create a note"
            color: Colors.noteDimText
            font.pixelSize: 12
        }
    }

    ListView {
        id: list
        objectName: "noteList"
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        topMargin: 12
        bottomMargin: 140 // the last card scrolls clear of the buttons
        spacing: 10
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: screen.controller.notes
        delegate: NoteCard {
            x: 12
            width: ListView.view.width - 24
            controller: screen.controller
        }
    }

    component RoundButton: Rectangle {
        id: button
        property string icon
        property string label
        property color accent
        signal clicked()
        width: 56; height: 56
        radius: 28
        color: Colors.panel
        border.width: 1
        border.color: button.accent
        MaterialIcon { anchors.centerIn: parent; name: button.icon; size: 26; color: button.accent }
        PressArea { anchors.fill: parent; name: button.label; onClicked: button.clicked() }
    }

    Column {
        anchors { right: parent.right; bottom: parent.bottom; margins: 20 }
        spacing: 14
        RoundButton {
            objectName: "newTextNote"
            icon: "text_fields"
            label: "New text note"
            accent: Colors.fixedCyan
            onClicked: screen.controller.createNote("text")
        }
        RoundButton {
            objectName: "newDrawingNote"
            icon: "draw"
            label: "New drawing"
            accent: Colors.fixedGreen
            onClicked: screen.controller.createNote("drawing")
        }
    }
}
