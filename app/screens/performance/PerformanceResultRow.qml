import QtQuick
import Avilune

// One line of the results: label left, value right.
Item {
    id: row
    property string label
    property string labelName // objectNames, for tests
    property string valueName
    property string value
    property color valueColor

    implicitHeight: 44

    AppText {
        id: labelText
        objectName: row.labelName
        anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
        text: row.label
        color: Colors.secondaryText
        font.pixelSize: 13
        font.letterSpacing: 1
    }
    AppText {
        objectName: row.valueName
        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        width: Math.min(implicitWidth, row.width - labelText.implicitWidth - 36)
        horizontalAlignment: Text.AlignRight
        text: row.value
        color: row.valueColor
        font.pixelSize: 16
        font.bold: true
    }
}
