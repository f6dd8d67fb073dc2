pragma ComponentBehavior: Bound
import QtQuick
import Avilune

// The checklists of one aircraft with their progress.
Rectangle {
    id: screen
    required property ChecklistsOverviewScreen controller
    // Keys no control took scroll the page.
    Keys.onPressed: (event) => event.accepted = KeyboardScroll.scroll(rows, event.key, event.modifiers)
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

        ScreenHeader {
            id: header
            anchors { left: parent.left; right: parent.right; top: parent.top }
            title: screen.controller.aircraftName
            titleName: "aircraftName"
            titleSize: 17
            titleSpacing: 1
            titleCentred: false
            subtitle: screen.controller.description
            subtitleName: "aircraftDescription"
            subtitleColor: Colors.secondaryText
            switcher: screen.controller.switcher
            onBackClicked: screen.controller.back()
            status: Rectangle {
                id: progressBox
                objectName: "progressBox"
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
