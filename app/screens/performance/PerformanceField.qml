import QtQuick
import QtQuick.Controls
import Avilune

// A labelled number field, with where a filled-in value came from below it.
// Nothing is filtered: the controller reads the text on CALCULATE and falls
// back to the field's default.
Column {
    id: field
    property string label
    property string fieldName // objectName of the text field
    property string value
    property string source // "METAR EDDF 1350Z"; empty for the pilot's own value
    // Where the box ends, for controls set level with it.
    readonly property real boxBottom: box.y + box.height
    signal edited(string text)

    spacing: 6

    AppText {
        width: field.width
        text: field.label
        color: Colors.dimText
        font.pixelSize: 11
        font.letterSpacing: 1
    }

    Rectangle {
        id: box
        width: field.width
        height: 44
        color: Colors.panel
        border.width: 1
        border.color: Colors.border

        TextField {
            objectName: field.fieldName
            Accessible.name: field.label
            anchors { fill: parent; margins: 1 }
            leftPadding: 8
            rightPadding: 8
            horizontalAlignment: TextInput.AlignHCenter
            verticalAlignment: TextInput.AlignVCenter
            font.family: Theme.fontFamily
            font.pixelSize: 16
            color: Colors.text
            placeholderText: "0"
            placeholderTextColor: Colors.dimText
            selectionColor: Colors.cyan
            selectedTextColor: Colors.background
            // A number pad with sign and decimal point on touch keyboards.
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            background: Item {}
            text: field.value
            onTextEdited: field.edited(text)
        }
    }

    AppText {
        objectName: field.fieldName + "Source"
        width: field.width
        visible: field.source !== ""
        text: field.source
        color: Colors.cyan
        font.pixelSize: 10
        font.letterSpacing: 1
    }
}
