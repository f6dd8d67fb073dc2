pragma ComponentBehavior: Bound
import QtQuick
import Avilune

// The checklists of one aircraft with their progress.
Rectangle {
    id: screen
    required property ChecklistsOverviewScreen controller
    color: Colors.background

    AppText {
        objectName: "noAircraftSelected"
        anchors.centerIn: parent
        visible: !screen.controller.hasAircraft
        text: "NO AIRCRAFT SELECTED"
        font.pixelSize: 16
        font.letterSpacing: 2
    }

    Item {
        anchors.fill: parent
        visible: screen.controller.hasAircraft

        Rectangle {
            id: header
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 64
            color: Colors.panel

            MaterialIcon {
                id: backButton
                objectName: "backButton"
                anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
                width: 40; height: 40
                name: "arrow_back"
                size: 24
                color: Colors.text
                PressArea { anchors.fill: parent; name: "Back"; onClicked: screen.controller.back() }
            }
            Column {
                anchors { left: backButton.right; leftMargin: 8; right: progressBox.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                spacing: 2
                AppText {
                    objectName: "aircraftName"
                    width: parent.width
                    elide: Text.ElideRight
                    text: screen.controller.aircraftName
                    font.pixelSize: 17
                    font.bold: true
                    font.letterSpacing: 1
                }
                AppText {
                    objectName: "aircraftDescription"
                    width: parent.width
                    elide: Text.ElideRight
                    visible: text !== ""
                    text: screen.controller.description
                    color: Colors.secondaryText
                    font.pixelSize: 11
                }
            }
            Rectangle {
                id: progressBox
                objectName: "progressBox"
                anchors { right: switcherButton.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
                width: progressLabel.implicitWidth + 20; height: 32
                color: "transparent"
                border.width: 1
                border.color: screen.controller.allComplete ? Colors.complete : Colors.fixedBorder
                AppText {
                    id: progressLabel
                    objectName: "progressText"
                    anchors.centerIn: parent
                    text: screen.controller.progressText
                    color: screen.controller.allComplete ? Colors.complete : Colors.fixedSecondaryText
                    font.pixelSize: 14
                    font.bold: true
                }
            }
            QuickSwitcherButton {
                id: switcherButton
                anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                switcher: screen.controller.switcher
                borderColor: Colors.border
                textColor: Colors.text
                dimColor: Colors.dimText
            }
            Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Colors.border }
        }

        Rectangle {
            id: band
            anchors { left: parent.left; right: parent.right; top: header.bottom }
            height: 28
            color: Colors.complete
            AppText {
                anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                text: "NORMAL CHECKLISTS"
                color: Colors.onAccent
                font.pixelSize: 12
                font.bold: true
                font.letterSpacing: 2
            }
        }

        ProgressSpinner {
            objectName: "overviewLoading"
            anchors.centerIn: rows
            visible: screen.controller.isLoading
            color: Colors.fixedCyan
            size: 32
            lineWidth: 3
        }

        ListView {
            id: rows
            objectName: "checklistRows"
            anchors { left: parent.left; right: parent.right; top: band.bottom; bottom: footer.top }
            visible: !screen.controller.isLoading
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: screen.controller.checklists
            delegate: ChecklistOverviewRow {
                width: ListView.view.width
                onTapped: id => screen.controller.openChecklist(id)
            }
        }

        Rectangle {
            id: footer
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 56
            color: Colors.panel
            Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 1; color: Colors.border }
            Rectangle {
                objectName: "resetAllButton"
                anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                width: resetLabel.implicitWidth + 28; height: 36
                color: resetArea.pressed ? Colors.tint(Colors.fixedAmber, 0.15) : "transparent"
                border.width: 1
                border.color: Colors.fixedAmber
                AppText {
                    id: resetLabel
                    anchors.centerIn: parent
                    text: "RESET ALL"
                    color: Colors.fixedAmber
                    font.pixelSize: 13
                    font.bold: true
                    font.letterSpacing: 1
                }
                PressArea { id: resetArea; anchors.fill: parent; name: "Reset all"; onClicked: screen.controller.resetAll() }
            }
            AppText {
                objectName: "overviewStatus"
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                text: screen.controller.statusText
                color: screen.controller.allComplete ? Colors.complete : Colors.dimText
                font.pixelSize: 13
                font.bold: screen.controller.allComplete
                font.letterSpacing: 1
            }
        }
    }
}
