import QtQuick
import Avilune

// A dialog over the whole screen: a dimmed backdrop and a square panel with a
// title, its content and a row of buttons at the right. Taps on the backdrop
// are reported; the dialog's controller decides whether they close it.
Item {
    id: dialog
    property string title
    property string icon
    property color titleColor: Colors.fixedText
    property color panelColor: Colors.fixedPanel
    property color borderColor: Colors.fixedBorder
    property int maximumWidth: 440
    // A MessageBar the dialog's controller shows its notices on.
    property MessageBarState messages: null
    default property alias content: body.data
    property alias buttons: buttonRow.data
    signal outsideTapped()

    anchors.fill: parent
    z: 50

    Rectangle {
        anchors.fill: parent
        color: Colors.backdrop
        opacity: 0.7
        MouseArea {
            objectName: "dialogBackdrop"
            // Not a control: Esc does the same.
            Accessible.ignored: true
            anchors.fill: parent
            onClicked: dialog.outsideTapped()
        }
    }

    Rectangle {
        id: panel
        objectName: "dialogPanel"
        anchors.centerIn: parent
        width: Math.min(dialog.width - 48, dialog.maximumWidth)
        height: Math.min(dialog.height - 48,
                         48 + titleRow.height + body.implicitHeight + buttonRow.height + 2 * layout.spacing)
        color: dialog.panelColor
        border.width: 1
        border.color: dialog.borderColor
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title

        // Taps on the panel stay in the panel.
        MouseArea { anchors.fill: parent; Accessible.ignored: true }

        Column {
            id: layout
            anchors { fill: parent; margins: 24 }
            spacing: 20

            Row {
                id: titleRow
                spacing: 10
                MaterialIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: dialog.icon !== ""
                    name: dialog.icon
                    size: 22
                    color: dialog.titleColor
                }
                AppText {
                    objectName: "dialogTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: dialog.title
                    color: dialog.titleColor
                    font.pixelSize: 16
                    font.bold: true
                    font.letterSpacing: 2
                }
            }

            Flickable {
                id: scroller
                width: parent.width
                height: panel.height - 48 - titleRow.height - buttonRow.height - 2 * layout.spacing
                contentHeight: body.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Column {
                    id: body
                    width: scroller.width
                    spacing: 12
                }
            }

            Row {
                id: buttonRow
                anchors.right: parent.right
                spacing: 8
            }
        }
    }

    MessageBar { messages: dialog.messages }
}
