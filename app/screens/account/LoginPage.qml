import QtQuick
import Avilune

// Sign-in. Fixed day colours: night mode does not apply here.
Rectangle {
    id: screen
    required property LoginScreen controller
    // Keys no control took scroll the page.
    Keys.onPressed: (event) => event.accepted = KeyboardScroll.scroll(scroller, event.key, event.modifiers)
    color: Colors.fixedBackground

    // Once the view sits in the window, so the focus reaches it.
    Timer { running: Theme.focusFirstField; interval: 0; onTriggered: emailField.focusInput() }

    // Under the reset dialog the form takes no keys, and it keeps the control
    // the keyboard was on, so closing the dialog returns there.
    FocusScope {
        id: signInForm
        anchors.fill: parent
        enabled: !resetLoader.active

        AuthHeader { id: header; title: "ELECTRONIC FLIGHT BAG" }

        Flickable {
            id: scroller
            anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: footer.top }
            contentWidth: width
            contentHeight: Math.max(height, form.implicitHeight + 64)
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: form
                anchors.centerIn: parent
                width: Math.min(320, scroller.width - 32)
                spacing: 18

                Column {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 10
                    AppText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Avilune"
                        color: Colors.fixedText
                        font.pixelSize: 32
                        font.bold: true
                        font.letterSpacing: 6
                    }
                    Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 60; height: 1; color: Colors.fixedBorder }
                    AppText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "CREW AUTHENTICATION"
                        color: Colors.fixedSecondaryText
                        font.pixelSize: 12
                        font.letterSpacing: 2
                    }
                }

                Item { width: 1; height: 8 }

                AuthField {
                    id: emailField
                    width: parent.width
                    label: "EMAIL"
                    icon: "email"
                    placeholder: "pilot@airline.com"
                    fieldName: "emailField"
                    inputMethodHints: Qt.ImhEmailCharactersOnly
                    text: screen.controller.email
                    onEdited: (value) => screen.controller.email = value
                    onAccepted: screen.controller.login()
                }
                AuthField {
                    width: parent.width
                    label: "PASSWORD"
                    icon: "lock"
                    placeholder: "••••••••"
                    fieldName: "passwordField"
                    password: true
                    obscured: screen.controller.obscurePassword
                    text: screen.controller.password
                    onEdited: (value) => screen.controller.password = value
                    onEyeClicked: screen.controller.togglePasswordVisibility()
                    onAccepted: screen.controller.login()
                }

                ReservedLine {
                    width: parent.width
                    AppText {
                        objectName: "loginError"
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
                    objectName: "loginButton"
                    width: parent.width
                    text: "LOGIN"
                    accent: Colors.fixedGreen
                    busy: screen.controller.isLoading
                    onClicked: screen.controller.login()
                }

                AppText {
                    objectName: "forgotPasswordLink"
                    anchors.right: parent.right
                    text: "FORGOT PASSWORD?"
                    color: Colors.fixedAmber
                    font.pixelSize: 12
                    font.letterSpacing: 1
                    PressArea { anchors.fill: parent; name: "Forgot password?"; role: Accessible.Link; onClicked: screen.controller.openForgotPassword() }
                }

                Rectangle { width: parent.width; height: 1; color: Colors.fixedBorder }

                Item {
                    objectName: "registerLink"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: registerRow.implicitWidth
                    height: registerRow.implicitHeight + 16
                    Row {
                        id: registerRow
                        anchors.centerIn: parent
                        AppText { text: "NO ACCOUNT? "; color: Colors.fixedSecondaryText; font.pixelSize: 12 }
                        AppText { text: "REGISTER"; color: Colors.fixedCyan; font.pixelSize: 12; font.bold: true; font.letterSpacing: 1 }
                    }
                    PressArea { anchors.fill: parent; name: "Register"; role: Accessible.Link; onClicked: screen.controller.openRegistration() }
                }
            }
        }

        AuthFooter { id: footer }
    }

    Loader {
        id: resetLoader
        anchors.fill: parent
        active: screen.controller.resetDialog !== null
        onActiveChanged: if (!active) signInForm.forceActiveFocus()
        // Ids outside a component resolve at run time; qmllint 6.4 cannot follow them.
        sourceComponent: ResetPasswordDialog { dialog: screen.controller.resetDialog } // qmllint disable unqualified
    }

    MessageBar { messages: screen.controller.messages }
}
