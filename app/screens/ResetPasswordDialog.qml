import QtQuick
import QtQuick.Controls
import "../widgets"

// The view of a ResetPasswordDialog: step 0 asks for the address, step 1 for
// the code and the new password. A tap beside it does not close it.
ModalDialog {
    id: view
    property var dialog

    objectName: "resetDialog"
    title: dialog.title
    icon: "lock_reset"
    titleColor: "#FFAA00"

    component DialogField: Rectangle {
        id: box
        property alias field: input
        property color frame: "#333333"
        width: parent.width
        height: 44
        color: "transparent"
        border.width: 1
        border.color: frame
        TextField {
            id: input
            anchors { fill: parent; leftMargin: 10; rightMargin: 10 }
            verticalAlignment: TextInput.AlignVCenter
            font.family: theme.fontFamily
            font.pixelSize: 14
            color: "#FFFFFF"
            placeholderTextColor: "#666666"
            selectionColor: "#00FFFF"
            selectedTextColor: "#000000"
            passwordCharacter: "•"
            background: Item {}
        }
    }

    component FieldLabel: AppText {
        color: "#00FFFF"
        font.pixelSize: 11
        font.bold: true
        font.letterSpacing: 1
    }

    // Step 0: the address.
    AppText {
        visible: view.dialog.step === 0
        width: parent.width
        text: "Enter your email address. We will send you a reset code."
        color: "#AAAAAA"
        font.pixelSize: 13
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }
    DialogField {
        visible: view.dialog.step === 0
        field.objectName: "resetEmailField"
        field.placeholderText: "EMAIL"
        field.inputMethodHints: Qt.ImhEmailCharactersOnly
        field.text: view.dialog.emailInput
        field.onTextEdited: view.dialog.emailInput = field.text
        field.onAccepted: view.dialog.sendCode()
    }

    // Step 1: the code and the new password.
    AppText {
        objectName: "codeSentTo"
        visible: view.dialog.step === 1
        width: parent.width
        text: "Code sent to " + view.dialog.resetEmail
        color: "#00FF00"
        font.pixelSize: 13
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }
    AppText {
        visible: view.dialog.step === 1
        text: "Code expires in 15 minutes."
        color: "#666666"
        font.pixelSize: 12
    }
    FieldLabel { visible: view.dialog.step === 1; text: "RESET CODE" }
    DialogField {
        visible: view.dialog.step === 1
        height: 56
        frame: Qt.rgba(0, 1, 1, 0.5)
        field.objectName: "resetCodeField"
        field.placeholderText: "000000"
        field.horizontalAlignment: TextInput.AlignHCenter
        field.font.pixelSize: 24
        field.font.letterSpacing: 8
        field.maximumLength: 6
        field.inputMethodHints: Qt.ImhDigitsOnly
        field.text: view.dialog.codeInput
        field.onTextEdited: view.dialog.codeInput = field.text
    }
    FieldLabel { visible: view.dialog.step === 1; text: "NEW PASSWORD" }
    DialogField {
        visible: view.dialog.step === 1
        field.objectName: "newPasswordField"
        field.placeholderText: "MIN 6 CHARACTERS"
        field.echoMode: TextInput.Password
        field.inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        field.text: view.dialog.newPasswordInput
        field.onTextEdited: view.dialog.newPasswordInput = field.text
    }
    FieldLabel { visible: view.dialog.step === 1; text: "CONFIRM PASSWORD" }
    DialogField {
        visible: view.dialog.step === 1
        field.objectName: "confirmPasswordField"
        field.placeholderText: "REPEAT PASSWORD"
        field.echoMode: TextInput.Password
        field.inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        field.text: view.dialog.confirmPasswordInput
        field.onTextEdited: view.dialog.confirmPasswordInput = field.text
        field.onAccepted: view.dialog.reset()
    }

    AppText {
        objectName: "resetError"
        visible: view.dialog.resetError !== ""
        width: parent.width
        text: view.dialog.resetError
        color: "#FF0000"
        font.pixelSize: 12
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }

    buttons: [
        DialogButton {
            objectName: "resetCancelButton"
            text: "CANCEL"
            textColor: "#AAAAAA"
            enabled: !view.dialog.resetLoading
            onClicked: view.dialog.cancel()
        },
        DialogButton {
            objectName: view.dialog.step === 0 ? "sendCodeButton" : "resetButton"
            text: view.dialog.step === 0 ? "SEND CODE" : "RESET"
            textColor: "#FFAA00"
            bold: true
            enabled: !view.dialog.resetLoading
            busy: view.dialog.resetLoading
            onClicked: view.dialog.step === 0 ? view.dialog.sendCode() : view.dialog.reset()
        }
    ]
}
