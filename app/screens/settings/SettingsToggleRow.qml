import QtQuick
import Avilune

// A setting's name, its ON/OFF tag and, when given, a caption below; a tap
// anywhere on the row flips it.
Item {
    id: row
    // Filled from the row of a toggle list.
    required property string key
    required property string label
    required property string caption
    required property bool on
    signal toggled()

    implicitHeight: line.height + (caption !== "" ? captionText.implicitHeight + 4 : 0)

    Item {
        id: line
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 32
        AppText {
            anchors { left: parent.left; right: tag.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
            text: row.label
            color: Colors.fixedSecondaryText
            font.pixelSize: 13
            font.letterSpacing: 1
        }
        Rectangle {
            id: tag
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            width: 52
            height: 26
            color: "transparent"
            border.width: 1
            border.color: row.on ? Colors.fixedGreen : Colors.fixedBorder
            AppText {
                objectName: row.objectName + "State"
                anchors.centerIn: parent
                text: row.on ? "ON" : "OFF"
                color: row.on ? Colors.fixedGreen : Colors.fixedDimText
                font.pixelSize: 12
                font.bold: true
                font.letterSpacing: 1
            }
        }
    }
    AppText {
        id: captionText
        visible: row.caption !== ""
        anchors { left: parent.left; right: parent.right; top: line.bottom; topMargin: 4 }
        text: row.caption
        color: Colors.fixedDimText
        font.pixelSize: 11
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }
    PressArea { anchors.fill: parent; name: row.label; description: row.caption; role: Accessible.CheckBox; checkable: true; checked: row.on; onClicked: row.toggled() }
}
