import QtQuick
import Avilune

// Asked before leaving a checklist half done: STAY or EXIT. A tap outside
// stays. The same dark panel in day and night.
ModalDialog {
    id: dialog
    required property ChecklistDetailScreen controller

    title: "INCOMPLETE"
    icon: "warning"
    titleColor: Colors.fixedAmber
    panelColor: Colors.dialogPanel
    maximumWidth: 380
    onOutsideTapped: dialog.controller.answerExitWarning(false)

    AppText {
        objectName: "exitWarningText"
        width: parent.width
        wrapMode: Text.WordWrap
        text: dialog.controller.exitWarningText
        color: Colors.fixedText
        font.pixelSize: 14
    }

    buttons: [
        DialogButton {
            objectName: "exitWarningStay"
            text: "STAY"
            textColor: Colors.fixedGreen
            bold: true
            onClicked: dialog.controller.answerExitWarning(false)
        },
        DialogButton {
            objectName: "exitWarningExit"
            text: "EXIT"
            textColor: Colors.fixedAmber
            bold: true
            onClicked: dialog.controller.answerExitWarning(true)
        }
    ]
}
