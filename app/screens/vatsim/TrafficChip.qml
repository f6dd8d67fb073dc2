import QtQuick
import Avilune

// "DEP 12": a label and its bold count in an accent colour.
Rectangle {
    id: chip
    property string label
    property int count
    property color accent

    width: chipText.implicitWidth + 16
    height: 26
    color: Colors.tint(accent, 0.1)
    border.width: 1
    border.color: Colors.tint(accent, 0.5)
    Row {
        id: chipText
        anchors.centerIn: parent
        spacing: 6
        AppText { text: chip.label; color: chip.accent; font.pixelSize: 11 }
        AppText { objectName: chip.objectName + "Count"; text: chip.count.toString(); color: chip.accent; font.pixelSize: 12; font.bold: true }
    }
}
