pragma ComponentBehavior: Bound

import QtQuick
import Avilune

// A titled box of label/value rows; a row with dividerAbove has a line above it.
Rectangle {
    id: section
    property string title
    property RowListModel rows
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
                required property string label
                required property string value
                required property string accent
                required property bool dividerAbove
                // The line sits where a divider row 9 points high would, spacing and all.
                readonly property real textY: dividerAbove ? 9 + sectionColumn.spacing : 0
                width: sectionColumn.width
                height: textY + Math.max(rowLabel.implicitHeight, rowValue.implicitHeight)
                Rectangle { visible: statRow.dividerAbove; y: 4; width: parent.width; height: 1; color: Colors.border }
                AppText {
                    id: rowLabel
                    y: statRow.textY
                    anchors.left: parent.left
                    width: parent.width * 0.55
                    text: statRow.label
                    color: Colors.secondaryText
                    font.pixelSize: 12
                    font.letterSpacing: 1
                }
                AppText {
                    id: rowValue
                    objectName: "stat_" + statRow.label
                    y: statRow.textY
                    anchors.right: parent.right
                    width: Math.min(implicitWidth, parent.width * 0.45)
                    horizontalAlignment: Text.AlignRight
                    text: statRow.value
                    color: Colors.named[statRow.accent]
                    font.pixelSize: 13
                    font.bold: true
                }
            }
        }
    }
}
