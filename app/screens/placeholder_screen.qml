import QtQuick
import "../widgets"

Rectangle {
    id: screen
    property var controller
    color: colors.background

    ScreenHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: screen.controller.title
        switcher: screen.controller.switcher
        onBackClicked: screen.controller.back()
    }
}
