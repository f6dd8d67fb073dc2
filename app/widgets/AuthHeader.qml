import QtQuick
import Avilune

// Title bar of the account screens, with an optional back arrow.
Rectangle {
    id: header
    property string title
    property bool showBack: false
    signal backClicked()

    anchors { left: parent.left; right: parent.right; top: parent.top }
    height: 56
    color: Colors.fixedPanel
    Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Colors.fixedBorder }

    MaterialIcon {
        objectName: "backButton"
        visible: header.showBack
        anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
        width: 40; height: 40
        name: "arrow_back"
        size: 24
        color: Colors.fixedText
        PressArea { anchors.fill: parent; enabled: header.showBack; name: "Back"; onClicked: header.backClicked() }
    }
    AppText {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 2 * 56)
        horizontalAlignment: Text.AlignHCenter
        text: header.title
        color: Colors.fixedText
        font.pixelSize: 15
        font.bold: true
        font.letterSpacing: 3
    }
}
