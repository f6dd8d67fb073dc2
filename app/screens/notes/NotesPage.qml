pragma ComponentBehavior: Bound
import QtQuick
import Avilune

Rectangle {
    id: screen
    required property NotesScreen controller
    // Keys no control took scroll the page.
    Keys.onPressed: (event) => event.accepted = KeyboardScroll.scroll(list, event.key, event.modifiers)
    color: Colors.background

    ScreenHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "PILOT NOTES"
        leadingIcon: "edit_note"
        leadingIconColor: Colors.cyan
        switcher: screen.controller.switcher
        onBackClicked: screen.controller.back()
    }

    // A reload keeps the cards in view; the indicator shows while nothing is there yet.
    ProgressSpinner {
        objectName: "notesLoading"
        anchors.centerIn: list
        visible: screen.controller.isLoading && list.count === 0
        color: Colors.cyan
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
            text: "Tap the text or drawing button to create a note"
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
            accent: Colors.cyan
            onClicked: screen.controller.createNote("text")
        }
        RoundButton {
            objectName: "newDrawingNote"
            icon: "draw"
            label: "New drawing"
            accent: Colors.green
            onClicked: screen.controller.createNote("drawing")
        }
    }
}
