pragma ComponentBehavior: Bound

import QtQuick
import Avilune

// A titled box of label/value rows; a row {divider: true} draws a line.
Rectangle {
    id: section
    property string title
    property var rows: []
    height: sectionColumn.implicitHeight + 24
    color: Colors.panel
    border.width: 1
    border.color: Colors.border
    Column {
        id: sectionColumn
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        spacing: 8
        AppText { text: section.title; color: Colors.dimText; font.pixelSize: 11; font.bold: true; font.letterSpacing: 2 }
        Repeater {
            model: section.rows
            delegate: Item {
                id: statRow
                required property var modelData
                readonly property bool divider: modelData.divider === true
                width: sectionColumn.width
                height: divider ? 9 : Math.max(rowLabel.implicitHeight, rowValue.implicitHeight)
                Rectangle { visible: statRow.divider; anchors.verticalCenter: parent.verticalCenter; width: parent.width; height: 1; color: Colors.border }
                AppText {
                    id: rowLabel
                    visible: !statRow.divider
                    anchors.left: parent.left
                    width: parent.width * 0.55
                    text: statRow.modelData.label || ""
                    color: Colors.secondaryText
                    font.pixelSize: 12
                    font.letterSpacing: 1
                }
                AppText {
                    id: rowValue
                    objectName: "stat_" + (statRow.modelData.label || "")
                    visible: !statRow.divider
                    anchors.right: parent.right
                    width: Math.min(implicitWidth, parent.width * 0.45)
                    horizontalAlignment: Text.AlignRight
                    text: statRow.modelData.value || ""
                    color: statRow.divider ? "transparent" : Colors.named[statRow.modelData.color]
                    font.pixelSize: 13
                    font.bold: true
                }
            }
        }
    }
}
