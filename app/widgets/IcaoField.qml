import QtQuick
import QtQuick.Controls
import Avilune

// An airport code field: large bold spaced capitals in a frame of its accent;
// Enter submits.
Rectangle {
    id: box
    property string hint
    // What a screen reader calls the field.
    property string label: hint
    property color accent: Colors.cyan
    property string text
    property int fontPixelSize: 20
    property real letterSpacing: 5
    // The text input's own name, for tests and the focus chain.
    property string inputName: box.objectName + "Input"
    readonly property bool inputFocused: input.activeFocus
    signal edited(string code)
    signal submitted()

    height: 48
    color: Colors.panel
    border.width: 1
    border.color: input.activeFocus ? accent : Colors.tint(accent, 0.5)

    function focusInput() {
        input.forceActiveFocus()
    }

    TextField {
        id: input
        objectName: box.inputName
        Accessible.name: box.label
        anchors { fill: parent; margins: 1 }
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignVCenter
        font.family: Theme.fontFamily
        font.pixelSize: box.fontPixelSize
        font.bold: true
        font.letterSpacing: box.letterSpacing
        font.capitalization: Font.AllUppercase
        color: Colors.text
        selectionColor: Colors.cyan
        selectedTextColor: Colors.onAccent
        inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
        maximumLength: 8
        background: Item {}
        text: box.text
        onTextEdited: box.edited(text)
        onAccepted: box.submitted()
        FieldHint { field: input; text: box.hint; color: Colors.dimText }
    }
}
