import QtQuick
import Avilune

// The window's confirmation dialog: the open question of a ConfirmDialogState
// over the dimmed screen that asked it. A tap beside the panel answers no.
// Flat text buttons at the right, or, for wide buttons, two boxes sharing the
// panel's width under a framed icon. While open it holds the keyboard focus,
// so Tab goes through its buttons only.
FocusScope {
    id: view
    required property ConfirmDialogState dialog
    readonly property confirmRequest request: dialog.request
    readonly property bool wide: request.wideButtons

    objectName: "confirmDialog"
    anchors.fill: parent
    visible: dialog.isOpen
    z: 50
    onVisibleChanged: if (visible) forceActiveFocus()

    component WideButton: Rectangle {
        id: wideButton
        property confirmButton answer
        signal clicked()
        height: 44
        color: answer.fillRole === "" ? "transparent" : Colors.named[answer.fillRole]
        border.width: 1
        border.color: answer.frameRole === "" ? "transparent" : Colors.named[answer.frameRole]
        AppText {
            anchors.centerIn: parent
            text: wideButton.answer.label
            color: Colors.named[wideButton.answer.textRole]
            font.pixelSize: 13
            font.bold: wideButton.answer.bold
            font.letterSpacing: 1
        }
        PressArea { anchors.fill: parent; name: wideButton.answer.label; onClicked: wideButton.clicked() }
    }

    Rectangle {
        anchors.fill: parent
        color: Colors.backdrop
        opacity: 0.7
        MouseArea {
            objectName: "confirmBackdrop"
            // Not a control: Esc does the same.
            Accessible.ignored: true
            anchors.fill: parent
            onClicked: view.dialog.dismiss()
        }
    }

    Rectangle {
        objectName: "confirmPanel"
        anchors.centerIn: parent
        width: Math.min(view.width - 48, view.request.maximumWidth)
        height: Math.min(view.height - 48, layout.implicitHeight + 48)
        color: Colors.named[view.request.panelRole]
        border.width: 1
        border.color: Colors.fixedBorder
        clip: true
        Accessible.role: Accessible.Dialog
        Accessible.name: view.request.title

        // Taps on the panel stay in the panel.
        MouseArea { anchors.fill: parent; Accessible.ignored: true }

        Column {
            id: layout
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 24 }
            spacing: view.wide ? 18 : 20

            Row {
                spacing: view.wide ? 12 : 10
                Rectangle {
                    visible: view.wide && view.request.icon !== ""
                    width: 40; height: 40
                    color: "transparent"
                    border.width: 1
                    border.color: Colors.named[view.request.titleRole]
                    MaterialIcon { anchors.centerIn: parent; name: view.request.icon; size: 22; color: Colors.named[view.request.titleRole] }
                }
                MaterialIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !view.wide && view.request.icon !== ""
                    name: view.request.icon
                    size: 22
                    color: Colors.named[view.request.titleRole]
                }
                AppText {
                    objectName: "confirmTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: view.request.title
                    color: Colors.named[view.request.titleRole]
                    font.pixelSize: 16
                    font.bold: true
                    font.letterSpacing: view.wide ? 1 : 2
                }
            }

            Rectangle {
                visible: view.request.subject !== ""
                width: parent.width
                height: subjectLines.implicitHeight + 24
                color: Colors.fixedBackground
                border.width: 1
                border.color: Colors.fixedBorder
                Column {
                    id: subjectLines
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 12 }
                    spacing: 6
                    AppText {
                        objectName: "confirmSubject"
                        width: parent.width
                        text: view.request.subject
                        color: Colors.fixedText
                        font.pixelSize: 15
                        font.bold: true
                    }
                    AppText {
                        objectName: "confirmSubjectDetail"
                        width: parent.width
                        text: view.request.subjectDetail
                        color: Colors.fixedSecondaryText
                        font.pixelSize: 12
                    }
                }
            }

            AppText {
                objectName: "confirmMessage"
                width: parent.width
                text: view.request.message
                color: Colors.named[view.request.messageRole]
                font.pixelSize: view.request.messageSize
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }

            Row {
                visible: !view.wide
                anchors.right: parent.right
                spacing: 8
                DialogButton {
                    objectName: "confirmNo"
                    text: view.request.no.label
                    textColor: Colors.named[view.request.no.textRole]
                    bold: view.request.no.bold
                    onClicked: view.dialog.answer(false)
                }
                DialogButton {
                    objectName: "confirmYes"
                    text: view.request.yes.label
                    textColor: Colors.named[view.request.yes.textRole]
                    bold: view.request.yes.bold
                    onClicked: view.dialog.answer(true)
                }
            }

            Row {
                visible: view.wide
                spacing: 12
                WideButton {
                    objectName: "confirmNo"
                    width: (layout.width - 12) / 2
                    answer: view.request.no
                    onClicked: view.dialog.answer(false)
                }
                WideButton {
                    objectName: "confirmYes"
                    width: (layout.width - 12) / 2
                    answer: view.request.yes
                    onClicked: view.dialog.answer(true)
                }
            }
        }
    }
}
