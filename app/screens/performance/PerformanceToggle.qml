pragma ComponentBehavior: Bound
import QtQuick
import Avilune

// Buttons of equal width side by side: the selected one in its accent over a
// 10 % tint of it, the others dim on the panel fill.
Row {
    id: toggle
    // Buttons are named namePrefix + "_" + index, their texts namePrefix + "Label_" + index.
    property string namePrefix
    property var labels: []
    property var accents: [] // palette role of each button when selected
    property int selectedIndex: 0
    signal picked(int index)

    spacing: 8

    Repeater {
        model: toggle.labels
        delegate: Rectangle {
            id: button
            required property string modelData
            required property int index
            readonly property bool selected: index === toggle.selectedIndex
            readonly property color accent: Colors.named[toggle.accents[index]]

            objectName: toggle.namePrefix + "_" + index
            width: (toggle.width - toggle.spacing * (toggle.labels.length - 1)) / toggle.labels.length
            height: 44
            color: selected ? Colors.tint(accent, 0.1) : Colors.panel
            border.width: 1
            border.color: selected ? accent : Colors.border

            AppText {
                objectName: toggle.namePrefix + "Label_" + button.index
                anchors.centerIn: parent
                width: Math.min(implicitWidth, button.width - 8)
                text: button.modelData
                color: button.selected ? button.accent : Colors.dimText
                font.pixelSize: 14
                font.bold: true
                font.letterSpacing: 1
            }
            PressArea { anchors.fill: parent; name: button.modelData; role: Accessible.RadioButton; checkable: true; checked: button.selected; onClicked: toggle.picked(button.index) }
        }
    }
}
