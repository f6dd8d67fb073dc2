import QtQuick
import Avilune

// A label at the left and a bold value in its colour at the right.
Item {
    id: row
    property string label
    property string value
    property color valueColor: Colors.fixedText

    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight)

    AppText {
        id: labelText
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        text: row.label
        color: Colors.fixedSecondaryText
        font.pixelSize: 12
        font.letterSpacing: 1
    }
    AppText {
        id: valueText
        objectName: row.objectName + "Value"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        width: Math.min(implicitWidth, parent.width - labelText.implicitWidth - 16)
        horizontalAlignment: Text.AlignRight
        text: row.value
        color: row.valueColor
        font.pixelSize: 13
        font.bold: true
    }
}
