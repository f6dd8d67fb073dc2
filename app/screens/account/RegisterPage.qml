import QtQuick
import Avilune

// Registration. Fixed day colours: night mode does not apply here.
Rectangle {
    id: screen
    required property RegisterScreen controller
    // Keys no control took scroll the page.
    Keys.onPressed: (event) => event.accepted = KeyboardScroll.scroll(scroller, event.key, event.modifiers)
    color: Colors.fixedBackground

    // Once the view sits in the window, so the focus reaches it.
    Timer { running: Theme.focusFirstField; interval: 0; onTriggered: usernameField.focusInput() }

    AuthHeader {
        id: header
        title: "CREW REGISTRATION"
        showBack: true
        onBackClicked: screen.controller.back()
    }

    Flickable {
        id: scroller
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: footer.top }
        contentWidth: width
        contentHeight: Math.max(height, form.implicitHeight + 48)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: form
            anchors.centerIn: parent
            width: Math.min(320, scroller.width - 32)
            spacing: 16

            AuthField {
                id: usernameField
                width: parent.width
                label: "CALLSIGN / USERNAME"
                icon: "person"
                placeholder: "pilot_name"
                fieldName: "usernameField"
                text: screen.controller.username
                onEdited: (value) => screen.controller.username = value
                onAccepted: screen.controller.submit()
            }
            AuthField {
                width: parent.width
                label: "EMAIL"
                icon: "email"
                placeholder: "pilot@airline.com"
                fieldName: "emailField"
                inputMethodHints: Qt.ImhEmailCharactersOnly
                text: screen.controller.email
                onEdited: (value) => screen.controller.email = value
                onAccepted: screen.controller.submit()
            }
            AuthField {
                width: parent.width
                label: "PASSWORD"
                icon: "lock"
                placeholder: "Min. 6 characters"
                fieldName: "passwordField"
                password: true
                obscured: screen.controller.obscurePassword
                text: screen.controller.password
                onEdited: (value) => screen.controller.password = value
                onEyeClicked: screen.controller.togglePasswordVisibility()
                onAccepted: screen.controller.submit()
            }
            AuthField {
                width: parent.width
                label: "CONFIRM PASSWORD"
                icon: "lock"
                placeholder: "Repeat password"
                fieldName: "confirmField"
                password: true
                obscured: screen.controller.obscureConfirm
                text: screen.controller.confirmPassword
                onEdited: (value) => screen.controller.confirmPassword = value
                onEyeClicked: screen.controller.toggleConfirmVisibility()
                onAccepted: screen.controller.submit()
            }

            ReservedLine {
                width: parent.width
                AppText {
                    objectName: "registerError"
                    visible: screen.controller.errorText !== ""
                    width: parent.width
                    text: screen.controller.errorText
                    color: Colors.fixedRed
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    elide: Text.ElideNone
                }
            }

            AuthButton {
                objectName: "registerButton"
                width: parent.width
                text: "REGISTER"
                accent: Colors.fixedCyan
                busy: screen.controller.isLoading
                onClicked: screen.controller.submit()
            }

            Rectangle { width: parent.width; height: 1; color: Colors.fixedBorder }

            Item {
                objectName: "loginLink"
                anchors.horizontalCenter: parent.horizontalCenter
                width: loginRow.implicitWidth
                height: loginRow.implicitHeight + 16
                Row {
                    id: loginRow
                    anchors.centerIn: parent
                    AppText { text: "HAVE AN ACCOUNT? "; color: Colors.fixedSecondaryText; font.pixelSize: 12 }
                    AppText { text: "LOGIN"; color: Colors.fixedGreen; font.pixelSize: 12; font.bold: true; font.letterSpacing: 1 }
                }
                PressArea { anchors.fill: parent; name: "Login"; role: Accessible.Link; onClicked: screen.controller.back() }
            }
        }
    }

    AuthFooter { id: footer }
}
