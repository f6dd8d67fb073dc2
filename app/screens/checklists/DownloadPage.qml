pragma ComponentBehavior: Bound
import QtQuick
import Avilune

Rectangle {
    id: screen
    required property DownloadScreen controller
    // Keys no control took scroll the page.
    Keys.onPressed: (event) => event.accepted = KeyboardScroll.scroll(serverList, event.key, event.modifiers)
    color: Colors.background

    ScreenHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "SERVER CHECKLISTS"
        titleSize: 18
        titleSpacing: 1.5
        subtitle: screen.controller.serverLine
        subtitleName: "serverName"
        onBackClicked: screen.controller.back()
        IconButton {
            objectName: "refreshButton"
            name: "refresh"
            label: "Refresh"
            color: Colors.text
            onClicked: screen.controller.refresh()
        }
    }

    Rectangle {
        id: banner
        objectName: "updateBanner"
        anchors { left: parent.left; right: parent.right; top: header.bottom }
        visible: screen.controller.updateBanner !== ""
        height: visible ? 40 : 0
        color: Colors.tint(Colors.updateAvailable, 0.1)

        Row {
            anchors.centerIn: parent
            spacing: 8
            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "update"
                size: 18
                color: Colors.updateAvailable
            }
            AppText {
                objectName: "updateBannerText"
                anchors.verticalCenter: parent.verticalCenter
                text: screen.controller.updateBanner
                color: Colors.updateAvailable
                font.pixelSize: 13
                font.bold: true
                font.letterSpacing: 1
            }
        }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: banner.bottom; bottom: parent.bottom }

        Column {
            objectName: "loadingView"
            anchors.centerIn: parent
            visible: screen.controller.body === "loading"
            spacing: 14
            ProgressSpinner {
                anchors.horizontalCenter: parent.horizontalCenter
                color: Colors.fixedCyan
                size: 24
            }
            AppText {
                objectName: "loadingStatus"
                anchors.horizontalCenter: parent.horizontalCenter
                text: screen.controller.statusMessage
                color: Colors.fixedCyan
                font.pixelSize: 12
                font.letterSpacing: 1.5
            }
        }

        Column {
            objectName: "errorView"
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 24 }
            visible: screen.controller.body === "error"
            spacing: 18
            MaterialIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "cloud_off"
                size: 56
                color: Colors.connectionError
            }
            AppText {
                objectName: "errorText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                text: screen.controller.errorMessage
                font.pixelSize: 13
            }
            Rectangle {
                objectName: "retryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                width: retryLabel.implicitWidth + 48
                height: 40
                color: retryArea.pressed ? Colors.tint(Colors.fixedCyan, 0.1) : "transparent"
                border.width: 1
                border.color: Colors.fixedCyan
                AppText {
                    id: retryLabel
                    anchors.centerIn: parent
                    text: "RETRY"
                    color: Colors.fixedCyan
                    font.pixelSize: 13
                    font.bold: true
                    font.letterSpacing: 2
                }
                PressArea { id: retryArea; anchors.fill: parent; name: "Retry"; onClicked: screen.controller.refresh() }
            }
        }

        AppText {
            objectName: "noChecklists"
            anchors.centerIn: parent
            visible: screen.controller.body === "empty"
            text: "NO CHECKLISTS AVAILABLE"
            color: Colors.subtitle
            font.pixelSize: 14
            font.bold: true
            font.letterSpacing: 2
        }

        ListView {
            id: serverList
            objectName: "serverChecklistList"
            anchors.fill: parent
            anchors.margins: 16
            visible: screen.controller.body === "cards"
            clip: true
            spacing: 12
            boundsBehavior: Flickable.StopAtBounds
            model: screen.controller.cards
            delegate: ServerChecklistCard {
                width: ListView.view.width
                controller: screen.controller
            }
        }
    }

    MessageBar { messages: screen.controller.messages }
}
