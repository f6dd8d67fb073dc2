import QtQuick
import Avilune

// Title bar of a tool screen: back arrow, centred title, quick switcher.
Rectangle {
    id: header
    property string title
    property QuickSwitcher switcher: null
    signal backClicked()

    height: 56
    color: Colors.panel

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: Colors.border
    }

    MaterialIcon {
        id: backArrow
        objectName: "backButton"
        anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
        width: 40; height: 40
        name: "arrow_back"
        size: 24
        color: Colors.text
        PressArea { anchors.fill: parent; name: "Back"; onClicked: header.backClicked() }
    }

    AppText {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 2 * 64)
        horizontalAlignment: Text.AlignHCenter
        text: header.title
        font.pixelSize: 16
        font.bold: true
        font.letterSpacing: 2
    }

    QuickSwitcherButton {
        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        visible: header.switcher !== null
        switcher: header.switcher
        borderColor: Colors.border
        textColor: Colors.text
        dimColor: Colors.dimText
    }
}
