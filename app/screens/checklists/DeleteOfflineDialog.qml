import QtQuick
import Avilune

// Asks before an offline checklist file is deleted. Keeps its day colours in
// night mode. A tap outside answers no.
Item {
    id: dialog
    property string aircraft
    property string details
    signal answered(bool confirmed)

    anchors.fill: parent
    z: 50

    Rectangle {
        anchors.fill: parent
        color: Colors.backdrop
        opacity: 0.7
        MouseArea {
            objectName: "deleteDialogBackdrop"
            anchors.fill: parent
            onClicked: dialog.answered(false)
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(dialog.width - 48, 400)
        height: layout.implicitHeight + 48
        color: Colors.fixedPanel
        border.width: 1
        border.color: Colors.fixedBorder
        MouseArea { anchors.fill: parent }

        Column {
            id: layout
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 24 }
            spacing: 18

            Row {
                spacing: 12
                Rectangle {
                    width: 40; height: 40
                    color: "transparent"
                    border.width: 1
                    border.color: Colors.fixedRed
                    MaterialIcon { anchors.centerIn: parent; name: "warning"; size: 22; color: Colors.fixedRed }
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "DELETE OFFLINE DATA"
                    color: Colors.fixedRed
                    font.pixelSize: 16
                    font.bold: true
                    font.letterSpacing: 1
                }
            }

            Rectangle {
                width: parent.width
                height: info.implicitHeight + 24
                color: Colors.fixedBackground
                border.width: 1
                border.color: Colors.fixedBorder
                Column {
                    id: info
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 12 }
                    spacing: 6
                    AppText {
                        objectName: "deleteDialogAircraft"
                        width: parent.width
                        text: dialog.aircraft
                        color: Colors.fixedText
                        font.pixelSize: 15
                        font.bold: true
                    }
                    AppText {
                        objectName: "deleteDialogDetails"
                        width: parent.width
                        text: dialog.details
                        color: Colors.fixedSecondaryText
                        font.pixelSize: 12
                    }
                }
            }

            AppText {
                width: parent.width
                wrapMode: Text.WordWrap
                text: "Remove this checklist from offline storage?\nYou can re-download it anytime from the server."
                color: Colors.fixedSecondaryText
                font.pixelSize: 13
            }

            Row {
                spacing: 12
                Rectangle {
                    objectName: "deleteDialogCancel"
                    width: (layout.width - 12) / 2; height: 44
                    color: "transparent"
                    border.width: 1
                    border.color: Colors.fixedDimText
                    AppText { anchors.centerIn: parent; text: "CANCEL"; color: Colors.fixedSecondaryText; font.pixelSize: 13; font.bold: true; font.letterSpacing: 1 }
                    MouseArea { anchors.fill: parent; onClicked: dialog.answered(false) }
                }
                Rectangle {
                    objectName: "deleteDialogConfirm"
                    width: (layout.width - 12) / 2; height: 44
                    color: Colors.fixedRed
                    AppText { anchors.centerIn: parent; text: "DELETE"; color: Colors.onAccent; font.pixelSize: 13; font.bold: true; font.letterSpacing: 1 }
                    MouseArea { anchors.fill: parent; onClicked: dialog.answered(true) }
                }
            }
        }
    }
}
