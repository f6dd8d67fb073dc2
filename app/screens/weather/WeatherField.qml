import QtQuick
import Avilune

// A label in a fixed column and its bold value.
Item {
    id: field
    property string label
    property string value
    property color valueColor: Colors.text

    width: parent ? parent.width : 0
    implicitHeight: Math.max(fieldLabel.implicitHeight, fieldValue.implicitHeight)

    AppText { id: fieldLabel; width: 120; text: field.label; color: Colors.secondaryText; font.pixelSize: 12; font.letterSpacing: 1 }
    AppText {
        id: fieldValue
        objectName: field.objectName + "Value"
        anchors { left: fieldLabel.right; right: parent.right }
        text: field.value
        color: field.valueColor
        font.pixelSize: 13
        font.bold: true
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }
}
