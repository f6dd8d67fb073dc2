import QtQuick
import Avilune

// A framed line with an icon: what a section says when it has nothing to show.
Rectangle {
    id: notice
    property string icon: "info_outline"
    property string text
    property color accent: Colors.dimText

    implicitHeight: 44
    color: "transparent"
    border.width: 1
    border.color: Colors.border

    Row {
        anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
        spacing: 10
        MaterialIcon { name: notice.icon; size: 18; color: notice.accent }
        AppText {
            objectName: "noticeText"
            anchors.verticalCenter: parent.verticalCenter
            text: notice.text
            color: notice.accent
            font.pixelSize: 12
            font.letterSpacing: 1
        }
    }
}
