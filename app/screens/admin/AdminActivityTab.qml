pragma ComponentBehavior: Bound

import QtQuick
import Avilune

// The activity log with its filter chips.
Item {
    id: tab
    required property AdminScreen controller
    // The list the page's keys scroll.
    readonly property alias list: logList
    objectName: "activityTab"

    ProgressSpinner {
        anchors.centerIn: parent
        visible: tab.controller.logsLoading && !tab.controller.logsLoaded
        color: Colors.cyan
        size: 32
        lineWidth: 3
    }

    Item {
        anchors.fill: parent
        visible: !(tab.controller.logsLoading && !tab.controller.logsLoaded)

        ListView {
            id: chips
            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 12 }
            leftMargin: 16
            rightMargin: 16
            height: 32
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: tab.controller.filterChips
            delegate: Rectangle {
                id: chip
                required property string label
                required property string value
                required property bool selected
                objectName: "filter_" + label
                width: chipLabel.implicitWidth + 24
                height: 32
                color: selected ? Colors.tint(Colors.cyan, 0.15) : "transparent"
                border.width: 1
                border.color: selected ? Colors.cyan : Colors.border
                AppText {
                    id: chipLabel
                    anchors.centerIn: parent
                    text: chip.label
                    color: chip.selected ? Colors.cyan : Colors.secondaryText
                    font.pixelSize: 11
                    font.bold: chip.selected
                    font.letterSpacing: 1
                }
                PressArea { anchors.fill: parent; name: chip.label; role: Accessible.RadioButton; checkable: true; checked: chip.selected; onClicked: tab.controller.chooseFilter(chip.value) }
            }
        }

        Item {
            id: totalLine
            anchors { left: parent.left; right: parent.right; top: chips.bottom; margins: 16; topMargin: 10 }
            height: 20
            AppText {
                objectName: "logsTotal"
                anchors.verticalCenter: parent.verticalCenter
                text: tab.controller.logsTotal + " ENTRIES"
                color: Colors.dimText
                font.pixelSize: 11
                font.letterSpacing: 1
            }
            ProgressSpinner {
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                visible: tab.controller.logsLoading
                color: Colors.cyan
                size: 14
            }
        }

        AppText {
            anchors { top: totalLine.bottom; topMargin: 24; horizontalCenter: parent.horizontalCenter }
            visible: logList.count === 0
            text: "No activity logs"
            color: Colors.dimText
            font.pixelSize: 12
        }

        ListView {
            id: logList
            objectName: "logList"
            anchors { left: parent.left; right: parent.right; top: totalLine.bottom; bottom: parent.bottom; leftMargin: 16; rightMargin: 16; topMargin: 8 }
            spacing: 6
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: tab.controller.logs
            delegate: Item {
                id: logEntry
                required property string action
                required property string color
                required property string actor
                required property bool hasTarget
                required property string target
                required property string fullTime
                required property string details
                readonly property color tone: Colors.named[logEntry.color]
                width: logList.width
                height: logColumn.implicitHeight + 16
                Rectangle { anchors.fill: parent; color: Colors.panel; border.width: 1; border.color: Colors.border }
                Rectangle { width: 3; height: parent.height; color: logEntry.tone }
                Column {
                    id: logColumn
                    anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 13; rightMargin: 10; topMargin: 8 }
                    spacing: 5
                    Item {
                        width: parent.width
                        height: logBadge.height
                        AdminBadge { id: logBadge; text: logEntry.action; tone: logEntry.tone }
                        AppText {
                            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                            width: Math.min(implicitWidth, parent.width - logBadge.width - 8)
                            text: logEntry.fullTime
                            color: Colors.dimText
                            font.pixelSize: 10
                        }
                    }
                    Row {
                        width: parent.width
                        AppText { text: logEntry.actor; color: Colors.text; font.pixelSize: 12; font.bold: true }
                        AppText { visible: logEntry.hasTarget; text: " -> "; color: Colors.secondaryText; font.pixelSize: 12 }
                        AppText { visible: logEntry.hasTarget; text: logEntry.target; color: Colors.text; font.pixelSize: 12; font.bold: true }
                    }
                    AppText {
                        visible: logEntry.details !== ""
                        width: parent.width
                        text: logEntry.details
                        color: Colors.secondaryText
                        font.pixelSize: 11
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
