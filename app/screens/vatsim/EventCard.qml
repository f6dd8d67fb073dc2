import QtQuick
import Avilune

// One event: name and type, time, airports, description, and "OPEN →" when
// it has a web page, which a tap (or Enter) opens.
Rectangle {
    id: card
    required property int index
    required property string name
    required property string type
    required property string time
    required property var airports
    required property string description
    required property bool hasLink
    signal opened(int index)

    objectName: "eventCard_" + index
    implicitHeight: titleBar.height + details.implicitHeight + 20
    color: "transparent"
    border.width: 1
    border.color: Colors.border
    activeFocusOnTab: hasLink
    Accessible.role: card.hasLink ? Accessible.Link : Accessible.StaticText
    Accessible.name: card.name
    Accessible.description: card.time
    Accessible.focusable: card.hasLink
    Accessible.onPressAction: card.open()

    function open() {
        if (card.hasLink)
            card.opened(card.index)
    }

    Rectangle {
        id: titleBar
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 1 }
        height: Math.max(40, eventName.implicitHeight + 16)
        color: Colors.panel
        AppText {
            id: eventName
            objectName: "eventName"
            anchors { left: parent.left; right: typeBadge.left; leftMargin: 10; rightMargin: 8; verticalCenter: parent.verticalCenter }
            text: card.name
            font.pixelSize: 13
            font.bold: true
            wrapMode: Text.Wrap
            maximumLineCount: 2
        }
        Badge {
            id: typeBadge
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
            visible: card.type !== ""
            width: visible ? implicitWidth : 0
            text: card.type
            accent: Colors.amber
        }
    }

    Column {
        id: details
        anchors { left: parent.left; right: parent.right; top: titleBar.bottom; margins: 10 }
        spacing: 6
        Row {
            spacing: 10
            AppText { width: 48; text: "TIME"; color: Colors.secondaryText; font.pixelSize: 11; font.letterSpacing: 1 }
            AppText { objectName: "eventTime"; text: card.time; color: Colors.green; font.bold: true; font.pixelSize: 12 }
        }
        Row {
            visible: card.airports.length > 0
            spacing: 10
            width: parent.width
            AppText { width: 48; text: "ARPT"; color: Colors.secondaryText; font.pixelSize: 11; font.letterSpacing: 1 }
            Flow {
                width: parent.width - 58
                spacing: 6
                Repeater {
                    model: card.airports
                    delegate: Rectangle {
                        id: chip
                        required property string modelData
                        width: code.implicitWidth + 12
                        height: code.implicitHeight + 4
                        color: "transparent"
                        border.width: 1
                        border.color: Colors.tint(Colors.cyan, 0.4)
                        AppText { id: code; anchors.centerIn: parent; text: chip.modelData; color: Colors.cyan; font.pixelSize: 11 }
                    }
                }
            }
        }
        AppText {
            objectName: "eventDescription"
            visible: card.description !== ""
            width: parent.width
            text: card.description
            color: Colors.dimText
            font.pixelSize: 12
            wrapMode: Text.Wrap
            maximumLineCount: 2
        }
        AppText {
            objectName: "eventOpen"
            visible: card.hasLink
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: "OPEN →"
            color: Colors.secondaryText
            font.pixelSize: 11
            font.letterSpacing: 1
        }
    }

    MouseArea { anchors.fill: parent; enabled: card.hasLink; onClicked: card.open() }
    Keys.onReturnPressed: card.open()
    Keys.onEnterPressed: card.open()
    Keys.onSpacePressed: card.open()
    FocusFrame {}
}
