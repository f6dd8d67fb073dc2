pragma ComponentBehavior: Bound
import QtQuick
import Avilune

// One entry of the server's index with its state on this device and what can
// be done with it; a spinner replaces the actions while it is busy.
Rectangle {
    id: card
    required property DownloadScreen controller
    required property int index
    required property string checklistId
    required property string aircraft
    required property string description
    required property string version
    required property string localVersion
    required property string localVersionRole
    required property string outlineRole
    required property string statusIcon
    required property string statusText
    required property string statusRole
    required property string action
    required property bool busy
    required property real progress

    // Set when an action is pressed from the keyboard: the spinner hides the
    // buttons while it works and the action offered changes, so once the card
    // has settled the keyboard goes to whichever action it offers then.
    property bool keyboardInActions: false
    function handOverKeyboard() {
        if (card.busy || !card.keyboardInActions)
            return
        card.keyboardInActions = false
        for (const button of [saveButton, updateButton, removeButton]) {
            if (button.visible) {
                button.takeKeyboardFocus()
                return
            }
        }
        viewButton.takeKeyboardFocus()
    }
    // Both change within one repaint of the row: look once both have.
    onBusyChanged: handOver.restart()
    onActionChanged: handOver.restart()
    Timer { id: handOver; interval: 0; onTriggered: card.handOverKeyboard() }

    objectName: "serverCard_" + card.checklistId
    height: summary.height + (progressBar.visible ? progressBar.height : 0) + statusRow.height + 1
    color: Colors.panel
    border.width: 1
    border.color: Colors.named[card.outlineRole]

    Item {
        id: summary
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: Math.max(names.implicitHeight, versions.implicitHeight) + 28

        Column {
            id: names
            anchors { left: parent.left; right: versions.left; leftMargin: 14; rightMargin: 12; verticalCenter: parent.verticalCenter }
            spacing: 4
            AppText {
                width: parent.width
                text: card.aircraft
                font.pixelSize: 16
                font.bold: true
                font.letterSpacing: 1
            }
            AppText {
                width: parent.width
                visible: text !== ""
                text: card.description
                color: Colors.subtitle
                font.pixelSize: 12
            }
        }
        Column {
            id: versions
            anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
            spacing: 4
            AppText {
                anchors.right: parent.right
                text: card.version
                color: Colors.versionLabel
                font.pixelSize: 13
                font.bold: true
            }
            AppText {
                objectName: "localVersion_" + card.checklistId
                anchors.right: parent.right
                visible: text !== ""
                text: card.localVersion
                color: Colors.named[card.localVersionRole]
                font.pixelSize: 11
                font.bold: true
            }
        }
    }

    SaveProgressBar {
        id: progressBar
        objectName: "saveProgress_" + card.checklistId
        anchors { left: parent.left; right: parent.right; top: summary.bottom; leftMargin: 1; rightMargin: 1 }
        visible: card.busy
        progress: card.progress
    }

    Rectangle {
        anchors { left: parent.left; right: parent.right; top: statusRow.top; leftMargin: 1; rightMargin: 1 }
        height: 1
        color: Colors.border
    }

    Item {
        id: statusRow
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; bottomMargin: 1 }
        height: 52

        Row {
            anchors { left: parent.left; leftMargin: 14; right: actions.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
            spacing: 6
            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: card.statusIcon
                size: 16
                color: Colors.named[card.statusRole]
            }
            AppText {
                objectName: "status_" + card.checklistId
                anchors.verticalCenter: parent.verticalCenter
                text: card.statusText
                color: Colors.named[card.statusRole]
                font.pixelSize: 11
                font.bold: true
                font.letterSpacing: 1
            }
        }

        ProgressSpinner {
            objectName: "busySpinner_" + card.checklistId
            anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
            visible: card.busy
            color: Colors.fixedCyan
            size: 20
        }

        Row {
            id: actions
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            visible: !card.busy
            spacing: 8
            ServerCardButton {
                id: viewButton
                objectName: "viewButton_" + card.checklistId
                icon: "visibility"
                label: "VIEW"
                tone: Colors.fixedCyan
                onClicked: card.controller.view(card.index)
            }
            ServerCardButton {
                id: saveButton
                objectName: "saveButton_" + card.checklistId
                visible: card.action === "save"
                icon: "file_download"
                label: "SAVE"
                tone: Colors.fixedGreen
                onClicked: { card.keyboardInActions = saveButton.keyboardOn; card.controller.save(card.index) }
            }
            ServerCardButton {
                id: updateButton
                objectName: "updateButton_" + card.checklistId
                visible: card.action === "update"
                icon: "update"
                label: "UPDATE"
                tone: Colors.updateAvailable
                onClicked: { card.keyboardInActions = updateButton.keyboardOn; card.controller.save(card.index) }
            }
            ServerCardButton {
                id: removeButton
                objectName: "removeButton_" + card.checklistId
                visible: card.action === "remove"
                icon: "delete_outline"
                accessibleName: "Remove offline copy"
                tone: Colors.fixedRed
                onClicked: { card.keyboardInActions = removeButton.keyboardOn; card.controller.remove(card.index) }
            }
        }
    }
}
