import QtQuick
import Avilune

// One line of the checklist being worked. A note line is text only; an item
// shows challenge, leader and response in the colours of its state, the
// pilot's note under it, and a cyan edge while challenged.
Item {
    id: row
    required property ChecklistDetailScreen controller
    required property string itemId
    required property string challenge
    required property string response
    required property bool isNote
    required property bool isChecked
    required property string note
    required property bool hasNote
    // The last row carries the "// END" mark under it.
    property bool isLast: false
    readonly property bool challenged: row.itemId === row.controller.challengedItemId

    readonly property color challengeColor: row.isChecked ? Colors.complete : row.challenged ? Colors.challenged : Colors.uncheckedChallenge
    readonly property color responseColor: row.isChecked ? Colors.complete : row.challenged ? Colors.challenged : Colors.uncheckedResponse
    readonly property color dotColor: row.isChecked ? Colors.tint(Colors.complete, 0.3) : Colors.uncheckedDot

    height: line.height + (row.isLast ? endMark.height : 0)

    Item {
        id: line
        objectName: "item_" + row.itemId
        width: row.width
        height: row.isNote ? noteLine.implicitHeight + 16 : Math.max(challengeLabel.implicitHeight, responseLabel.implicitHeight) + 28 + (row.hasNote ? noteBox.height + 8 : 0)

    AppText {
        id: noteLine
        visible: row.isNote
        anchors { left: parent.left; right: parent.right; leftMargin: 32; rightMargin: 16; verticalCenter: parent.verticalCenter }
        wrapMode: Text.WordWrap
        text: "// " + row.challenge
        color: Colors.noteLine
        font.pixelSize: 12
        font.italic: true
    }

    Item {
        anchors.fill: parent
        visible: !row.isNote

        Rectangle {
            objectName: "challengeBar"
            anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
            width: 4
            visible: row.challenged
            color: Colors.challenged
        }
        AppText {
            id: challengeLabel
            objectName: "itemChallenge"
            anchors { left: parent.left; leftMargin: 16; right: dots.left; rightMargin: 6; top: parent.top; topMargin: 14 }
            wrapMode: Text.WordWrap
            text: row.challenge.toUpperCase()
            color: row.challengeColor
            font.pixelSize: 15
        }
        Item {
            id: dots
            anchors { right: responseLabel.left; rightMargin: 6; top: parent.top; topMargin: 14 }
            width: 50
            height: challengeLabel.font.pixelSize + 4
            clip: true
            AppText {
                text: "..............."
                color: row.dotColor
                font.pixelSize: 13
                font.letterSpacing: 2
            }
        }
        AppText {
            id: responseLabel
            objectName: "itemResponse"
            anchors { right: parent.right; rightMargin: 16; top: parent.top; topMargin: 14 }
            width: Math.min(implicitWidth, row.width * 0.45)
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.WordWrap
            text: row.response.toUpperCase()
            color: row.responseColor
            font.pixelSize: 15
            font.bold: true
        }
        Rectangle {
            id: noteBox
            objectName: "itemNote"
            visible: row.hasNote
            anchors { left: parent.left; leftMargin: 16; right: parent.right; rightMargin: 16; bottom: parent.bottom; bottomMargin: 12 }
            height: noteText.implicitHeight + 10
            color: "transparent"
            Rectangle { anchors { left: parent.left; top: parent.top; bottom: parent.bottom } width: 2; color: Colors.itemNoteBar }
            AppText {
                id: noteText
                objectName: "itemNoteText"
                anchors { left: parent.left; leftMargin: 10; right: parent.right; verticalCenter: parent.verticalCenter }
                wrapMode: Text.WordWrap
                text: row.note
                color: Colors.itemNoteText
                font.pixelSize: 13
            }
        }
        PressArea {
            name: row.challenge
            ringInside: true
            description: row.response
            role: row.isNote ? Accessible.StaticText : Accessible.CheckBox
            checkable: !row.isNote
            checked: row.isChecked
            anchors.fill: parent
            onClicked: row.controller.tapItem(row.itemId)
            onPressAndHold: row.controller.openNote(row.itemId)
        }
    }
    Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Colors.tint(Colors.border, 0.6) }
    }

    Item {
        id: endMark
        anchors.top: line.bottom
        visible: row.isLast
        width: row.width
        height: 48
        AppText {
            objectName: "endMark"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            text: "// END"
            color: Colors.fixedDimText
            font.pixelSize: 12
        }
    }
}
