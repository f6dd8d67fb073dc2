import QtQuick
import QtQuick.Controls
import Avilune

// The view of a ResetPasswordDialog: step 0 asks for the address, step 1 for
// the code and the new password. A tap beside it does not close it.
ModalDialog {
    id: view
    property ResetPasswordState dialog: null

    objectName: "resetDialog"
    title: dialog.title
    icon: "lock_reset"
    titleColor: Colors.fixedAmber

    component DialogField: Rectangle {
        id: box
        property string fieldName
        property string placeholderText
        // What a screen reader calls the field.
        property string label: placeholderText
        property alias text: input.text
        property alias echoMode: input.echoMode
        property alias inputMethodHints: input.inputMethodHints
        property alias horizontalAlignment: input.horizontalAlignment
        property alias maximumLength: input.maximumLength
        property alias fontPixelSize: input.font.pixelSize
        property alias fontLetterSpacing: input.font.letterSpacing
        property color frame: Colors.fixedBorder
        signal edited(string text)
        signal accepted()
        function focusInput() { input.forceActiveFocus() }
        width: parent.width
        height: 44
        color: "transparent"
        // The focused field stands out in cyan.
        border.width: input.activeFocus ? 2 : 1
        border.color: input.activeFocus ? Colors.fixedCyan : frame
        TextField {
            id: input
            objectName: box.fieldName
            anchors { fill: parent; leftMargin: 10; rightMargin: 10 }
            verticalAlignment: TextInput.AlignVCenter
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Colors.fixedText
            selectionColor: Colors.fixedCyan
            selectedTextColor: Colors.onAccent
            passwordCharacter: "•"
            background: Item {}
            Accessible.name: box.label
            onTextEdited: box.edited(text)
            onAccepted: box.accepted()
            FieldHint { field: input; text: box.placeholderText; color: Colors.fixedDimText }
        }
    }

    component FieldLabel: AppText {
        color: Colors.fixedCyan
        font.pixelSize: 11
        font.bold: true
        font.letterSpacing: 1
    }

    // Step 0: the address.
    AppText {
        visible: view.dialog.step === 0
        width: parent.width
        text: "Enter your email address. We will send you a reset code."
        color: Colors.fixedSecondaryText
        font.pixelSize: 13
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }
    DialogField {
        id: emailField
        visible: view.dialog.step === 0
        fieldName: "resetEmailField"
        placeholderText: "EMAIL"
        inputMethodHints: Qt.ImhEmailCharactersOnly
        text: view.dialog.emailInput
        onEdited: (value) => view.dialog.emailInput = value
        onAccepted: view.dialog.sendCode()
    }

    // Step 1: the code and the new password.
    AppText {
        objectName: "codeSentTo"
        visible: view.dialog.step === 1
        width: parent.width
        text: "Code sent to " + view.dialog.resetEmail
        color: Colors.fixedGreen
        font.pixelSize: 13
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }
    AppText {
        visible: view.dialog.step === 1
        text: "Code expires in 15 minutes."
        color: Colors.fixedDimText
        font.pixelSize: 12
    }
    FieldLabel { visible: view.dialog.step === 1; text: "RESET CODE" }
    DialogField {
        id: codeField
        visible: view.dialog.step === 1
        label: "Reset code"
        height: 56
        frame: Colors.tint(Colors.fixedCyan, 0.5)
        fieldName: "resetCodeField"
        placeholderText: "000000"
        horizontalAlignment: TextInput.AlignHCenter
        fontPixelSize: 24
        fontLetterSpacing: 8
        maximumLength: 6
        inputMethodHints: Qt.ImhDigitsOnly
        text: view.dialog.codeInput
        onEdited: (value) => view.dialog.codeInput = value
        onAccepted: view.dialog.reset()
    }
    FieldLabel { visible: view.dialog.step === 1; text: "NEW PASSWORD" }
    DialogField {
        visible: view.dialog.step === 1
        fieldName: "newPasswordField"
        placeholderText: "MIN 6 CHARACTERS"
        label: "New password"
        echoMode: TextInput.Password
        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        text: view.dialog.newPasswordInput
        onEdited: (value) => view.dialog.newPasswordInput = value
        onAccepted: view.dialog.reset()
    }
    FieldLabel { visible: view.dialog.step === 1; text: "CONFIRM PASSWORD" }
    DialogField {
        visible: view.dialog.step === 1
        fieldName: "confirmPasswordField"
        placeholderText: "REPEAT PASSWORD"
        echoMode: TextInput.Password
        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        text: view.dialog.confirmPasswordInput
        onEdited: (value) => view.dialog.confirmPasswordInput = value
        onAccepted: view.dialog.reset()
    }

    ReservedLine {
        width: parent.width
        AppText {
            objectName: "resetError"
            visible: view.dialog.resetError !== ""
            width: parent.width
            text: view.dialog.resetError
            color: Colors.fixedRed
            font.pixelSize: 12
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
    }

    // Each step opens with its first field ready for typing.
    function focusFirstField() {
        if (!Theme.focusFirstField)
            return
        if (view.dialog.step === 0)
            emailField.focusInput()
        else
            codeField.focusInput()
    }
    Component.onCompleted: view.focusFirstField()
    Connections {
        id: stepWatch
        target: view.dialog
        property int shownStep: 0
        function onChanged() {
            if (view.dialog.step !== stepWatch.shownStep) {
                stepWatch.shownStep = view.dialog.step
                view.focusFirstField()
            }
        }
    }

    buttons: [
        DialogButton {
            objectName: "resetCancelButton"
            text: "CANCEL"
            textColor: Colors.fixedSecondaryText
            enabled: !view.dialog.resetLoading
            onClicked: view.dialog.cancel()
        },
        DialogButton {
            objectName: view.dialog.step === 0 ? "sendCodeButton" : "resetButton"
            text: view.dialog.step === 0 ? "SEND CODE" : "RESET"
            textColor: Colors.fixedAmber
            bold: true
            enabled: !view.dialog.resetLoading
            busy: view.dialog.resetLoading
            onClicked: view.dialog.step === 0 ? view.dialog.sendCode() : view.dialog.reset()
        }
    ]
}
