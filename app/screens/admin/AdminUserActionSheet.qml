pragma ComponentBehavior: Bound

import QtQuick
import Avilune

// The action sheet of one user, rising from the bottom; shown while the
// controller's sheet names a user.
Item {
    id: sheetView
    required property AdminScreen controller
    objectName: "actionSheet"
    visible: controller.sheetOpen
    z: 40
    Rectangle {
        anchors.fill: parent
        color: Colors.backdrop
        opacity: 0.6
        // Not a control: Esc does the same.
        MouseArea { anchors.fill: parent; Accessible.ignored: true; onClicked: sheetView.controller.closeActionSheet() }
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: sheetColumn.implicitHeight + 40
        color: Colors.panel
        Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 1; color: Colors.border }
        MouseArea { anchors.fill: parent; Accessible.ignored: true }
        Column {
            id: sheetColumn
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
            spacing: 8
            AppText { objectName: "sheetUsername"; width: parent.width; text: sheetView.controller.sheetUsername; color: Colors.text; font.pixelSize: 16; font.bold: true }
            AppText { width: parent.width; text: sheetView.controller.sheetEmail; color: Colors.secondaryText; font.pixelSize: 12 }
            AppText { objectName: "sheetDetails"; width: parent.width; text: sheetView.controller.sheetDetails; color: Colors.dimText; font.pixelSize: 11 }
            AppText { visible: sheetView.controller.sheetLastLogin !== ""; width: parent.width; text: sheetView.controller.sheetLastLogin; color: Colors.dimText; font.pixelSize: 11 }
            Rectangle { width: parent.width; height: 1; color: Colors.border }
            Repeater {
                model: sheetView.controller.sheetButtons
                delegate: Rectangle {
                    id: sheetButton
                    required property string action
                    required property string label
                    required property string accent
                    objectName: "sheetAction_" + action
                    readonly property color tone: Colors.named[accent]
                    width: sheetColumn.width
                    height: 44
                    color: "transparent"
                    border.width: 1
                    border.color: tone
                    AppText { anchors.centerIn: parent; text: sheetButton.label; color: sheetButton.tone; font.pixelSize: 13; font.bold: true; font.letterSpacing: 2 }
                    PressArea { anchors.fill: parent; name: sheetButton.label; onClicked: sheetView.controller.runSheetAction(sheetButton.action) }
                }
            }
        }
    }
}
