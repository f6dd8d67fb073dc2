import QtQuick
import QtQuick.Controls
import Avilune

// E-mail verification. Fixed day colours: night mode does not apply here.
// No back arrow: a successful check is the only way on.
Rectangle {
    id: screen
    required property VerifyEmailScreen controller
    // Keys no control took scroll the page.
    Keys.onPressed: (event) => event.accepted = KeyboardScroll.scroll(scroller, event.key, event.modifiers)
    color: Colors.fixedBackground

    // Once the view sits in the window, so the focus reaches it.
    Timer { running: Theme.focusFirstField; interval: 0; onTriggered: codeField.forceActiveFocus() }

    AuthHeader { id: header; title: "EMAIL VERIFICATION" }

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
            spacing: 14

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 88; height: 88; radius: 44
                color: "transparent"
                border.width: 2
                border.color: Colors.tint(Colors.fixedGreen, 0.3)
                MaterialIcon { anchors.centerIn: parent; name: "drafts"; size: 44; color: Colors.fixedGreen }
            }

            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "VERIFY YOUR EMAIL"
                color: Colors.fixedText
                font.pixelSize: 20
                font.bold: true
                font.letterSpacing: 3
            }

            Column {
                width: parent.width
                spacing: 6
                AppText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "A 6-digit code has been sent to:"
                    color: Colors.fixedSecondaryText
                    font.pixelSize: 13
                }
                AppText {
                    objectName: "verifyEmailAddress"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: screen.controller.email
                    color: Colors.fixedCyan
                    font.pixelSize: 14
                    font.bold: true
                }
                AppText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Code expires in 15 minutes."
                    color: Colors.fixedDimText
                    font.pixelSize: 12
                }
            }

            Rectangle {
                width: parent.width
                height: 64
                color: "transparent"
                border.width: codeField.activeFocus ? 2 : 1
                border.color: codeField.activeFocus ? Colors.fixedGreen : Colors.tint(Colors.fixedGreen, 0.5)
                TextField {
                    id: codeField
                    objectName: "codeField"
                    Accessible.name: "Verification code"
                    anchors { fill: parent; leftMargin: 8; rightMargin: 8 }
                    horizontalAlignment: TextInput.AlignHCenter
                    verticalAlignment: TextInput.AlignVCenter
                    font.family: Theme.fontFamily
                    font.pixelSize: 28
                    font.bold: true
                    font.letterSpacing: 10
                    color: Colors.fixedGreen
                    selectionColor: Colors.fixedGreen
                    selectedTextColor: Colors.onAccent
                    maximumLength: 6
                    inputMethodHints: Qt.ImhDigitsOnly
                    background: Item {}
                    text: screen.controller.code
                    onTextEdited: screen.controller.code = text
                    onAccepted: screen.controller.verify()
                    FieldHint { field: codeField; text: "000000"; color: Colors.fixedDimText }
                }
            }

            ReservedLine {
                width: parent.width
                AppText {
                    objectName: "verifyError"
                    visible: screen.controller.errorMessage !== ""
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: screen.controller.errorMessage
                    color: Colors.fixedRed
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    elide: Text.ElideNone
                }
                AppText {
                    objectName: "verifyInfo"
                    visible: screen.controller.infoMessage !== ""
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: screen.controller.infoMessage
                    color: Colors.fixedGreen
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    elide: Text.ElideNone
                }
            }

            AuthButton {
                objectName: "verifyButton"
                width: parent.width
                text: "VERIFY"
                accent: Colors.fixedGreen
                busy: screen.controller.isVerifying
                onClicked: screen.controller.verify()
            }

            Rectangle {
                objectName: "resendButton"
                width: parent.width
                height: 44
                color: "transparent"
                border.width: 1
                border.color: Colors.fixedBorder
                AppText {
                    anchors.centerIn: parent
                    visible: !screen.controller.isResending
                    text: "RESEND CODE"
                    color: Colors.fixedSecondaryText
                    font.pixelSize: 13
                    font.letterSpacing: 2
                }
                ProgressSpinner {
                    anchors.centerIn: parent
                    visible: screen.controller.isResending
                    color: Colors.fixedSecondaryText
                    size: 18
                }
                PressArea {
                    anchors.fill: parent
                    name: "Resend code"
                    enabled: !screen.controller.isResending
                    onClicked: screen.controller.resend()
                }
            }

            Rectangle { width: parent.width; height: 1; color: Colors.fixedBorder }

            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Check your spam folder if you\ndon't see the email."
                color: Colors.fixedDimText
                font.pixelSize: 12
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }
        }
    }

    AuthFooter { id: footer }
}
