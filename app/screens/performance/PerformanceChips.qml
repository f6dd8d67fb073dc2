pragma ComponentBehavior: Bound
import QtQuick
import Avilune

// Chips of equal width in one row: the selected one with a cyan border and
// bold cyan text over a 10 % cyan tint.
Row {
    id: chips
    // Chips are named namePrefix + "_" + index, their texts namePrefix + "Label_" + index.
    property string namePrefix
    property var labels: []
    property int selectedIndex: 0
    signal picked(int index)

    spacing: 8

    Repeater {
        model: chips.labels
        delegate: Rectangle {
            id: chip
            required property string modelData
            required property int index
            readonly property bool selected: index === chips.selectedIndex

            objectName: chips.namePrefix + "_" + index
            width: (chips.width - chips.spacing * (chips.labels.length - 1)) / chips.labels.length
            height: 40
            color: selected ? Colors.tint(Colors.cyan, 0.1) : Colors.panel
            border.width: 1
            border.color: selected ? Colors.cyan : Colors.border

            AppText {
                objectName: chips.namePrefix + "Label_" + chip.index
                anchors.centerIn: parent
                width: Math.min(implicitWidth, chip.width - 8)
                text: chip.modelData
                color: chip.selected ? Colors.cyan : Colors.secondaryText
                font.pixelSize: 13
                font.bold: chip.selected
            }
            PressArea { anchors.fill: parent; name: chip.modelData; role: Accessible.RadioButton; checkable: true; checked: chip.selected; onClicked: chips.picked(chip.index) }
        }
    }
}
