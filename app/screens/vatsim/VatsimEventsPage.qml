pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Avilune

// The network's upcoming events, one card each.
Rectangle {
    id: screen
    required property VatsimEventsScreen controller
    color: Colors.background
    // Keys no card took scroll the list.
    Keys.onPressed: (event) => event.accepted = KeyboardScroll.scroll(list, event.key, event.modifiers)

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

    FailureNotice {
        id: failure
        objectName: "eventsFailure"
        anchors { left: parent.left; right: parent.right; top: header.bottom; margins: 12 }
        visible: screen.controller.hasFailure
        height: visible ? implicitHeight : 0
        title: screen.controller.failureTitle
        reason: screen.controller.failureReason
        busy: screen.controller.isLoading
        onRetry: screen.controller.refresh()
    }

    Item {
        id: countLine
        anchors { left: parent.left; right: parent.right; top: failure.visible ? failure.bottom : header.bottom; margins: 12 }
        height: count.implicitHeight
        visible: screen.controller.events.count > 0
        AppText {
            id: count
            objectName: "eventCount"
            anchors.left: parent.left
            width: Math.min(implicitWidth, parent.width - age.implicitWidth - 12)
            text: screen.controller.countText
            color: Colors.dimText
            font.pixelSize: 11
            font.letterSpacing: 2
        }
        AppText {
            id: age
            objectName: "eventsAge"
            anchors.right: parent.right
            text: screen.controller.ageText
            color: Colors.named[screen.controller.ageRole]
            font.pixelSize: 11
            font.letterSpacing: 1
        }
    }

    Item {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        anchors.top: countLine.visible ? countLine.bottom : (failure.visible ? failure.bottom : header.bottom)
        anchors.topMargin: countLine.visible ? 4 : 12

        ProgressSpinner {
            objectName: "eventsLoading"
            anchors.centerIn: parent
            visible: screen.controller.isLoading && screen.controller.events.count === 0
            color: Colors.cyan
            size: 32
            lineWidth: 3
        }

        AppText {
            objectName: "noEvents"
            anchors.centerIn: parent
            // Said only when the network's answer held none.
            visible: !screen.controller.isLoading && screen.controller.hasEvents && screen.controller.events.count === 0
            text: "NO UPCOMING EVENTS"
            color: Colors.dimText
            font.pixelSize: 13
            font.letterSpacing: 2
        }

        ListView {
            id: list
            objectName: "eventList"
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            // Room inside the list for the focus ring around a card.
            topMargin: 4
            bottomMargin: 8
            leftMargin: 4
            rightMargin: 4
            visible: screen.controller.events.count > 0
            activeFocusOnTab: false
            clip: true
            spacing: 10
            boundsBehavior: Flickable.StopAtBounds
            model: screen.controller.events
            ScrollBar.vertical: ScrollBar {}
            delegate: EventCard {
                width: list.width - 8
                onOpened: (index) => screen.controller.openEvent(index)
            }
        }
    }
}
