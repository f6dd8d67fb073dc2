pragma ComponentBehavior: Bound
import QtQuick
import Avilune

Rectangle {
    id: screen
    required property DownloadScreen controller
    color: Colors.background

    Rectangle {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: serverName.visible ? 80 : 56
        color: Colors.panel

        MaterialIcon {
            objectName: "backButton"
            anchors { left: parent.left; leftMargin: 8; top: parent.top; topMargin: 8 }
            width: 40; height: 40
            name: "arrow_back"
            size: 24
            color: Colors.text
            PressArea { anchors.fill: parent; name: "Back"; onClicked: screen.controller.back() }
        }
        AppText {
            anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 16 }
            width: Math.min(implicitWidth, parent.width - 2 * 64)
            horizontalAlignment: Text.AlignHCenter
            text: "SERVER CHECKLISTS"
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
            font.pixelSize: 18
            font.bold: true
            font.letterSpacing: 1.5
        }
        MaterialIcon {
            objectName: "refreshButton"
            anchors { right: parent.right; rightMargin: 8; top: parent.top; topMargin: 8 }
            width: 40; height: 40
            name: "refresh"
            size: 24
            color: Colors.text
            PressArea { anchors.fill: parent; name: "Refresh"; onClicked: screen.controller.refresh() }
        }
        AppText {
            id: serverName
            objectName: "serverName"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16; rightMargin: 16; bottomMargin: 10 }
            horizontalAlignment: Text.AlignHCenter
            visible: text !== ""
            text: screen.controller.serverLine
            color: Colors.subtitle
            font.pixelSize: 11
            font.letterSpacing: 1.5
        }
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Colors.border }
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
