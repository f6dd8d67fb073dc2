import QtQuick
import QtQuick.Controls
import Avilune

// A labelled, bordered text field of the account screens (fixed day colours):
// a leading icon, and for passwords an eye that shows or hides the text.
Column {
    id: field
    property string label
    property string icon
    property string placeholder
    property string text
    property bool password: false
    property bool obscured: true
    property int inputMethodHints: Qt.ImhNone
    property string fieldName
    signal edited(string text)
    signal accepted()
    signal eyeClicked()

    spacing: 6

    function focusInput() { input.forceActiveFocus() }

    AppText {
        text: field.label
        color: Colors.fixedCyan
        font.pixelSize: 11
        font.bold: true
        font.letterSpacing: 1
    }

    Rectangle {
        width: parent.width
        height: 48
        color: "transparent"
        // The focused field stands out in the label colour.
        border.width: input.activeFocus ? 2 : 1
        border.color: input.activeFocus ? Colors.fixedCyan : Colors.fixedBorder

        MaterialIcon {
            id: leading
            anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
            name: field.icon
            size: 20
            color: Colors.fixedDimText
        }

        TextField {
            id: input
            objectName: field.fieldName
            anchors { left: leading.right; right: eye.visible ? eye.left : parent.right; top: parent.top; bottom: parent.bottom; leftMargin: 4; rightMargin: 4 }
            verticalAlignment: TextInput.AlignVCenter
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Colors.fixedText
            placeholderText: field.placeholder
            placeholderTextColor: Colors.fixedDimText
            selectionColor: Colors.fixedCyan
            selectedTextColor: Colors.onAccent
            echoMode: field.password && field.obscured ? TextInput.Password : TextInput.Normal
            passwordCharacter: "•"
            inputMethodHints: field.inputMethodHints | (field.password ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText : Qt.ImhNone)
            background: Item {}
            Accessible.name: field.label
            text: field.text
            onTextEdited: field.edited(text)
            onAccepted: field.accepted()
        }

        MaterialIcon {
            id: eye
            objectName: field.fieldName + "Eye"
            visible: field.password
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            width: 36; height: 36
            name: field.obscured ? "visibility_off" : "visibility"
            size: 20
            color: Colors.fixedDimText
            PressArea { anchors.fill: parent; enabled: field.password; name: field.obscured ? "Show password" : "Hide password"; onClicked: field.eyeClicked() }
        }
    }
}
