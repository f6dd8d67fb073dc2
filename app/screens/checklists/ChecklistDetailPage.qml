pragma ComponentBehavior: Bound
import QtQuick
import Avilune

// The checklist being worked: progress, run time and RESET in the header,
// the items, and the status box at the foot.
Rectangle {
    id: screen
    required property ChecklistDetailScreen controller
    // Keys no control took scroll the page.
    Keys.onPressed: (event) => event.accepted = KeyboardScroll.scroll(itemList, event.key, event.modifiers)
    color: Colors.background

    AppText {
        objectName: "noChecklistSelected"
        anchors.centerIn: parent
        visible: !screen.controller.hasChecklist
        text: "NO CHECKLIST SELECTED"
        font.pixelSize: 16
        font.letterSpacing: 2
    }

    // Under the note dialog the checklist takes no keys, and it keeps the item
    // the keyboard was on, so closing the dialog returns there.
    FocusScope {
        id: content
        anchors.fill: parent
        visible: screen.controller.hasChecklist
        enabled: !noteDialog.holdsKeys

        ScreenHeader {
            id: header
            anchors { left: parent.left; right: parent.right; top: parent.top }
            title: screen.controller.progressText
            titleName: "detailProgress"
            titleColor: screen.controller.isComplete ? Colors.complete : Colors.fixedSecondaryText
            titleSize: 17
            titleSpacing: 0
            titleCentred: false
            switcher: screen.controller.switcher
            onBackClicked: screen.controller.back()
            status: Rectangle {
                objectName: "elapsedBox"
                visible: screen.controller.hasElapsedTime
                width: elapsedRow.implicitWidth + 16; height: 32
                color: "transparent"
                border.width: 1
                border.color: Colors.border
                Row {
                    id: elapsedRow
                    anchors.centerIn: parent
                    spacing: 6
                    MaterialIcon { anchors.verticalCenter: parent.verticalCenter; name: "timer"; size: 16; color: Colors.secondaryText }
                    AppText {
                        objectName: "elapsedText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: screen.controller.elapsedText
                        color: Colors.text
                        font.pixelSize: 13
                    }
                }
            }
            Rectangle {
                objectName: "resetButton"
                width: resetLabel.implicitWidth + 24; height: 32
                color: resetArea.pressed ? Colors.tint(Colors.fixedAmber, 0.15) : "transparent"
                border.width: 1
                border.color: Colors.fixedAmber
                AppText {
                    id: resetLabel
                    anchors.centerIn: parent
                    text: "RESET"
                    color: Colors.fixedAmber
                    font.pixelSize: 13
                    font.bold: true
                    font.letterSpacing: 1
                }
                PressArea { id: resetArea; anchors.fill: parent; name: "Reset"; onClicked: screen.controller.reset() }
            }
        }

        Rectangle {
            id: titleBand
            anchors { left: parent.left; right: parent.right; top: header.bottom }
            height: titleLabel.implicitHeight + 20
            color: Colors.titleBand
            AppText {
                id: titleLabel
                objectName: "checklistTitle"
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 16 }
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: screen.controller.title
                color: Colors.text
                font.pixelSize: 17
                font.bold: true
                font.letterSpacing: 2
            }
        }

        Item {
            id: hint
            anchors { left: parent.left; right: parent.right; top: titleBand.bottom }
            // The room stays when the hint empties on completion: no row moves.
            height: screen.controller.hintRoomKept ? 30 : 0
            AppText {
                objectName: "challengeHint"
                visible: screen.controller.hintVisible
                anchors.centerIn: parent
                text: screen.controller.hintText
                color: screen.controller.hintIsChallenge ? Colors.challenged : Colors.fixedDimText
                font.pixelSize: 12
                font.letterSpacing: 2
            }
        }

        ListView {
            id: itemList
            objectName: "itemList"
            anchors { left: parent.left; right: parent.right; top: hint.bottom; bottom: footer.top }
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            reuseItems: true
            model: screen.controller.items
            delegate: ChecklistItemRow {
                required property int index
                width: ListView.view.width
                controller: screen.controller
                isLast: index === itemList.count - 1
            }
        }

        Column {
            id: footer
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 12 }
            spacing: 8
            AppText {
                objectName: "completedIn"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: text !== ""
                text: screen.controller.completedInText
                color: Colors.complete
                font.pixelSize: 13
                font.letterSpacing: 1
            }
            Rectangle {
                objectName: "statusBox"
                width: parent.width
                height: 48
                color: statusArea.pressed && screen.controller.isComplete ? Colors.tint(Colors.complete, 0.12) : "transparent"
                border.width: screen.controller.isComplete ? 2 : 1
                border.color: screen.controller.isComplete ? Colors.complete : Colors.incompleteOutline
                AppText {
                    objectName: "statusText"
                    anchors.centerIn: parent
                    text: screen.controller.statusText
                    color: screen.controller.isComplete ? Colors.complete : Colors.fixedDimText
                    font.pixelSize: 15
                    font.bold: true
                    font.letterSpacing: 2
                }
                PressArea {
                    id: statusArea
                    name: screen.controller.statusText
                    anchors.fill: parent
                    enabled: screen.controller.isComplete
                    onClicked: screen.controller.closeCompleted()
                }
            }
        }
    }

    ItemNoteDialog {
        id: noteDialog
        objectName: "noteDialog"
        visible: screen.controller.noteDialogOpen
        controller: screen.controller
        onClosed: content.forceActiveFocus()
    }
}
