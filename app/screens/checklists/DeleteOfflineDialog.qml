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
        color: "#000000"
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
        color: "#1A1A1A"
        border.width: 1
        border.color: "#333333"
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
                    border.color: "#FF0000"
                    MaterialIcon { anchors.centerIn: parent; name: "warning"; size: 22; color: "#FF0000" }
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "DELETE OFFLINE DATA"
                    color: "#FF0000"
                    font.pixelSize: 16
                    font.bold: true
                    font.letterSpacing: 1
                }
            }

            Rectangle {
                width: parent.width
                height: info.implicitHeight + 24
                color: "#000000"
                border.width: 1
                border.color: "#333333"
                Column {
                    id: info
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 12 }
                    spacing: 6
                    AppText {
                        objectName: "deleteDialogAircraft"
                        width: parent.width
                        text: dialog.aircraft
                        color: "#FFFFFF"
                        font.pixelSize: 15
                        font.bold: true
                    }
                    AppText {
                        objectName: "deleteDialogDetails"
                        width: parent.width
                        text: dialog.details
                        color: "#AAAAAA"
                        font.pixelSize: 12
                    }
                }
            }

            AppText {
                width: parent.width
                wrapMode: Text.WordWrap
                text: "Remove this checklist from offline storage?\nYou can re-download it anytime from the server."
                color: "#AAAAAA"
                font.pixelSize: 13
            }

            Row {
                spacing: 12
                Rectangle {
                    objectName: "deleteDialogCancel"
                    width: (layout.width - 12) / 2; height: 44
                    color: "transparent"
                    border.width: 1
                    border.color: "#666666"
                    AppText { anchors.centerIn: parent; text: "CANCEL"; color: "#AAAAAA"; font.pixelSize: 13; font.bold: true; font.letterSpacing: 1 }
                    MouseArea { anchors.fill: parent; onClicked: dialog.answered(false) }
                }
                Rectangle {
                    objectName: "deleteDialogConfirm"
                    width: (layout.width - 12) / 2; height: 44
                    color: "#FF0000"
                    AppText { anchors.centerIn: parent; text: "DELETE"; color: "#000000"; font.pixelSize: 13; font.bold: true; font.letterSpacing: 1 }
                    MouseArea { anchors.fill: parent; onClicked: dialog.answered(true) }
                }
            }
        }
    }
}
