pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Avilune

// The network's upcoming events, one card each.
Rectangle {
    id: screen
    required property VatsimEventsScreen controller
    color: Colors.background

    ScreenHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "VATSIM EVENTS"
        switcher: screen.controller.switcher
        onBackClicked: screen.controller.back()
        IconButton {
            objectName: "refreshButton"
            name: "refresh"
            label: "Refresh"
            color: Colors.text
            onClicked: screen.controller.refresh()
        }
    }

    AppText {
        id: countLine
        objectName: "eventCount"
        anchors { left: parent.left; right: parent.right; top: header.bottom; margins: 12 }
        visible: !screen.controller.isLoading && screen.controller.events.count > 0
        text: screen.controller.countText
        color: Colors.dimText
        font.pixelSize: 11
        font.letterSpacing: 2
    }

    Item {
        anchors { left: parent.left; right: parent.right; top: countLine.visible ? countLine.bottom : header.bottom; bottom: parent.bottom; topMargin: countLine.visible ? 8 : 12 }

        ProgressSpinner {
            objectName: "eventsLoading"
            anchors.centerIn: parent
            visible: screen.controller.isLoading
            color: Colors.cyan
            size: 32
            lineWidth: 3
        }

        AppText {
            objectName: "noEvents"
            anchors.centerIn: parent
            visible: !screen.controller.isLoading && screen.controller.events.count === 0
            text: "NO UPCOMING EVENTS"
            color: Colors.dimText
            font.pixelSize: 13
            font.letterSpacing: 2
        }

        ListView {
            id: list
            objectName: "eventList"
            anchors.fill: parent
            anchors.margins: 12
            anchors.topMargin: 0
            visible: !screen.controller.isLoading && screen.controller.events.count > 0
            clip: true
            spacing: 10
            boundsBehavior: Flickable.StopAtBounds
            model: screen.controller.events
            ScrollBar.vertical: ScrollBar {}
            delegate: EventCard {
                width: list.width
                onOpened: (index) => screen.controller.openEvent(index)
            }
        }
    }
}
