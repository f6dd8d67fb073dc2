pragma ComponentBehavior: Bound
import QtQuick
import Avilune

// One offline checklist file: a tap opens it, a drag moves it (from the first
// movement), and so do Ctrl+Up and Ctrl+Down; the bin asks before deleting it.
// The list hands the focus to the card it moved: the card passes it to its body.
FocusScope {
    id: card
    required property HomeScreen controller
    required property string checklistId
    required property string aircraft
    required property string version
    required property int index

    objectName: "offlineCard_" + card.checklistId
    height: 60
    z: dragArea.drag.active ? 10 : 0

    Rectangle {
        id: body
        width: card.width
        height: card.height
        color: Colors.cardBackground
        border.width: dragArea.drag.active ? 1 : 0
        border.color: Colors.fixedCyan
        focus: true
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: card.aircraft
        Accessible.description: card.version + ", Ctrl+Up or Ctrl+Down moves it"
        Accessible.focusable: true
        Accessible.onPressAction: card.controller.openOfflineChecklist(card.checklistId)
        Keys.onReturnPressed: card.controller.openOfflineChecklist(card.checklistId)
        Keys.onEnterPressed: card.controller.openOfflineChecklist(card.checklistId)
        Keys.onSpacePressed: card.controller.openOfflineChecklist(card.checklistId)
        Keys.onPressed: event => {
            if (!(event.modifiers & Qt.ControlModifier) || (event.key !== Qt.Key_Up && event.key !== Qt.Key_Down))
                return
            card.controller.moveChecklist(card.index, event.key === Qt.Key_Up ? -1 : 1)
            event.accepted = true
        }
        // Drawn within the card: the list clips what lies outside it.
        FocusFrame { anchors.margins: 0 }

        // The raised look of the card being dragged.
        Rectangle {
            anchors { fill: parent; margins: -6 }
            z: -1
            visible: dragArea.drag.active
            radius: 6
            color: Colors.tint(Colors.fixedCyan, 0.3)
        }

        MouseArea {
            id: dragArea
            anchors.fill: parent
            drag.target: body
            drag.axis: Drag.YAxis
            drag.threshold: 1
            preventStealing: true
            onClicked: card.controller.openOfflineChecklist(card.checklistId)
            onReleased: {
                if (body.y === 0)
                    return;
                const steps = Math.round(body.y / card.height);
                const target = card.index + steps;
                body.y = 0;
                if (steps !== 0)
                    card.controller.reorderChecklists(card.index, steps > 0 ? target + 1 : target);
            }
        }

        MaterialIcon {
            id: handle
            anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
            name: "drag_handle"
            size: 22
            color: Colors.dimText
        }
        AppText {
            id: name
            objectName: "offlineCardAircraft"
            anchors { left: handle.right; leftMargin: 12; verticalCenter: parent.verticalCenter }
            width: Math.min(implicitWidth, parent.width * 0.5)
            text: card.aircraft
            font.pixelSize: 15
            font.bold: true
            font.letterSpacing: 1
        }
        Item {
            id: leader
            anchors { left: name.right; right: versionText.left; leftMargin: 10; rightMargin: 10; verticalCenter: parent.verticalCenter }
            height: 2
            Repeater {
                model: Math.max(0, Math.floor(leader.width / 6))
                Rectangle {
                    required property int index
                    x: index * 6 + 2
                    width: 2; height: 2; radius: 1
                    color: Colors.leaderDot
                }
            }
        }
        AppText {
            id: versionText
            objectName: "offlineCardVersion"
            anchors { right: deleteButton.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
            text: card.version
            color: Colors.fixedGreen
            font.pixelSize: 14
            font.bold: true
        }
        Rectangle {
            id: deleteButton
            objectName: "deleteOffline_" + card.checklistId
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            width: 36; height: 36
            color: "transparent"
            border.width: 1
            border.color: Colors.fixedRed
            MaterialIcon { anchors.centerIn: parent; name: "delete_outline"; size: 20; color: Colors.fixedRed }
            PressArea { anchors.fill: parent; name: "Delete " + card.aircraft; onClicked: card.controller.askDelete(card.checklistId) }
        }
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Colors.border }
    }
}
