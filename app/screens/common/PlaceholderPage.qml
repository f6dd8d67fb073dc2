import QtQuick
import Avilune

Rectangle {
    id: screen
    required property PlaceholderScreen controller
    color: Colors.background

    ScreenHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: screen.controller.title
        switcher: screen.controller.switcher
        onBackClicked: screen.controller.back()
    }
}
