import QtQuick
import Avilune

// The view of an UpdateDialog controller; shown while it is open.
ModalDialog {
    id: view
    property UpdateDialogState dialog: null

    objectName: "updateDialog"
    visible: dialog !== null && dialog.isOpen
    title: dialog ? dialog.title : ""
    icon: "system_update"
    titleColor: dialog && dialog.isCritical ? Colors.fixedRed : Colors.fixedCyan
    messages: dialog ? dialog.messages : null
    onOutsideTapped: dialog.tapOutside()

    AppText {
        objectName: "updateVersion"
        width: parent.width
        text: view.dialog ? view.dialog.versionText : ""
        color: Colors.fixedText
        font.pixelSize: 14
        font.bold: true
        wrapMode: Text.Wrap
    }
    AppText {
        visible: view.dialog !== null && view.dialog.changelog.length > 0
        objectName: "changelogHeading"
        text: "CHANGELOG:"
        color: Colors.fixedSecondaryText
        font.pixelSize: 12
        font.bold: true
    }
    Repeater {
        model: view.dialog ? view.dialog.changelog : []
        delegate: Row {
            id: changelogLine
            required property string modelData
            width: parent.width
            AppText { id: bullet; text: "• "; color: Colors.fixedGreen; font.pixelSize: 13 }
            AppText {
                objectName: "changelogEntry"
                width: parent.width - bullet.width
                text: changelogLine.modelData
                color: Colors.fixedSecondaryText
                font.pixelSize: 13
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }
        }
    }
    Rectangle {
        objectName: "criticalNotice"
        visible: view.dialog !== null && view.dialog.isCritical
        width: parent.width
        height: criticalText.implicitHeight + 20
        color: Colors.tint(Colors.fixedRed, 0.1)
        border.color: Colors.fixedRed
        border.width: 1
        Row {
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 10 }
            spacing: 8
            MaterialIcon { id: warnIcon; name: "warning"; size: 18; color: Colors.fixedRed }
            AppText {
                id: criticalText
                width: parent.width - warnIcon.width - 8
                anchors.verticalCenter: parent.verticalCenter
                text: "This update is strongly recommended"
                color: Colors.fixedRed
                font.pixelSize: 12
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }
        }
    }

    buttons: [
        DialogButton {
            objectName: "skipButton"
            visible: view.dialog !== null && !view.dialog.isCritical
            text: "SKIP"
            textColor: Colors.fixedDimText
            onClicked: view.dialog.skip()
        },
        DialogButton {
            objectName: "laterButton"
            text: "LATER"
            textColor: Colors.fixedSecondaryText
            onClicked: view.dialog.later()
        },
        DialogButton {
            objectName: "updateButton"
            text: "UPDATE"
            textColor: Colors.fixedGreen
            bold: true
            onClicked: view.dialog.update()
        }
    ]
}
