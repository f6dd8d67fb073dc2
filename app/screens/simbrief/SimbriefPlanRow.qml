import QtQuick
import Avilune

// One line of a section: the label at the left, the value at the right in bold.
Item {
    id: planRow
    required property string label
    required property string value
    required property string valueRole

    objectName: "planRow_" + label
    height: 26

    AppText {
        id: labelText
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        text: planRow.label
        color: Colors.secondaryText
        font.pixelSize: Theme.secondarySize
        font.letterSpacing: 1
        elide: Text.ElideNone
    }
    AppText {
        objectName: "planValue_" + planRow.label
        anchors { left: labelText.right; right: parent.right; leftMargin: 12; verticalCenter: parent.verticalCenter }
        horizontalAlignment: Text.AlignRight
        text: planRow.value
        color: Colors.named[planRow.valueRole]
        font.pixelSize: Theme.bodySize
        font.bold: true
    }
}
