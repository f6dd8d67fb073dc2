import QtQuick
import QtQuick.Controls
import Avilune

// The note on one item: its challenge, a text of up to three visible lines,
// and CLEAR (when there is a note), CANCEL and SAVE. A tap outside cancels.
// While open it holds the keyboard focus; Tab leaves the text for the buttons.
FocusScope {
    id: dialog
    required property ChecklistDetailScreen controller
    readonly property color panelColor: Colors.panel
    readonly property color outlineColor: Colors.border
    readonly property color titleColor: Colors.text
    readonly property color secondaryColor: Colors.noteDialogHint

    // Set once the dialog has taken the focus, so the screen below gives it up
    // to the dialog rather than to nothing.
    property bool holdsKeys: false
    signal closed()

    anchors.fill: parent
    z: 50

    onVisibleChanged: {
        if (!visible) {
            dialog.holdsKeys = false
            dialog.closed()
            return
        }
        input.text = dialog.controller.noteText
        input.forceActiveFocus()
        input.cursorPosition = input.length
        dialog.holdsKeys = true
    }

    Rectangle {
        anchors.fill: parent
        color: Colors.backdrop
        opacity: 0.7
        // Not a control: Esc does the same.
        MouseArea { objectName: "noteDialogBackdrop"; Accessible.ignored: true; anchors.fill: parent; onClicked: dialog.controller.cancelNote() }
    }

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(dialog.width - 48, 440)
        height: layout.implicitHeight + 48
        color: dialog.panelColor
        border.width: 1
        border.color: dialog.outlineColor
        MouseArea { anchors.fill: parent; Accessible.ignored: true }

        Column {
            id: layout
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 24 }
            spacing: 16

            Row {
                spacing: 10
                MaterialIcon { anchors.verticalCenter: parent.verticalCenter; name: "edit_note"; size: 24; color: Colors.fixedAmber }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "ITEM NOTE"
                    color: dialog.titleColor
                    font.pixelSize: 16
                    font.bold: true
                    font.letterSpacing: 2
                }
            }
            Rectangle {
                width: parent.width
                height: challengeText.implicitHeight + 20
                color: "transparent"
                border.width: 1
                border.color: dialog.outlineColor
                AppText {
                    id: challengeText
                    objectName: "noteDialogChallenge"
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 10 }
                    wrapMode: Text.WordWrap
                    text: dialog.controller.noteChallenge
                    color: dialog.titleColor
                    font.pixelSize: 14
                    font.bold: true
                }
            }
            AppText {
                width: parent.width
                wrapMode: Text.WordWrap
                text: "Add altitude, frequency, or other notes:"
                color: dialog.secondaryColor
                font.pixelSize: 12
            }
            Rectangle {
                width: parent.width
                height: Math.ceil(metrics.height) * 3 + 20
                color: "transparent"
                border.width: input.activeFocus ? 2 : 1
                border.color: input.activeFocus ? Colors.fixedAmber : dialog.outlineColor
                FontMetrics { id: metrics; font: input.font }
                Flickable {
                    id: scroller
                    anchors { fill: parent; margins: 2 }
                    contentWidth: width
                    contentHeight: input.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    TextArea.flickable: TextArea {
                        id: input
                        objectName: "noteField"
                        Accessible.name: "Item note"
                        wrapMode: TextEdit.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        color: dialog.titleColor
                        placeholderText: "e.g., FL350, 128.825"
                        placeholderTextColor: dialog.secondaryColor
                        selectionColor: Colors.fixedAmber
                        selectedTextColor: Colors.onAccent
                        background: Item {}
                        // A note has no use for tab characters: Tab moves on.
                        Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                        Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                    }
                }
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                DialogButton {
                    objectName: "noteClear"
                    visible: dialog.controller.noteCanClear
                    text: "CLEAR"
                    textColor: Colors.fixedRed
                    onClicked: dialog.controller.clearNote()
                }
                DialogButton {
                    objectName: "noteCancel"
                    text: "CANCEL"
                    textColor: Colors.secondaryText
                    onClicked: dialog.controller.cancelNote()
                }
                DialogButton {
                    objectName: "noteSave"
                    text: "SAVE"
                    textColor: Colors.fixedGreen
                    bold: true
                    onClicked: dialog.controller.saveNote(input.text)
                }
            }
        }
    }
}
