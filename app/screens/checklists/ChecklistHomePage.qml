pragma ComponentBehavior: Bound
import QtQuick
import Avilune

Rectangle {
    id: screen
    required property HomeScreen controller
    // Keys no control took scroll the page.
    Keys.onPressed: (event) => event.accepted = KeyboardScroll.scroll(cards, event.key, event.modifiers)
    color: Colors.background

    ScreenHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "CHECKLIST SYSTEM"
        titleSize: 18
        titleSpacing: 1.5
        subtitle: "SERVER & OFFLINE CHECKLISTS"
        switcher: screen.controller.switcher
        onBackClicked: screen.controller.back()
        IconButton {
            objectName: "settingsButton"
            name: "settings"
            label: "Settings"
            color: Colors.text
            onClicked: screen.controller.openSettings()
        }
    }

    Rectangle {
        id: serverCard
        objectName: "serverChecklistsCard"
        anchors { left: parent.left; right: parent.right; top: header.bottom; margins: 16 }
        height: 88
        color: serverArea.pressed ? Colors.tint(Colors.fixedCyan, 0.1) : "transparent"
        border.width: 2
        border.color: Colors.fixedCyan

        MaterialIcon {
            id: serverIcon
            anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
            name: "cloud_download"
            size: 40
            color: Colors.fixedCyan
        }
        Column {
            anchors { left: serverIcon.right; leftMargin: 16; right: serverChevron.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
            spacing: 6
            AppText {
                width: parent.width
                text: "ACCESS SERVER CHECKLISTS"
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 11
                color: Colors.fixedCyan
                font.pixelSize: 17
                font.bold: true
                font.letterSpacing: 1
            }
            AppText {
                width: parent.width
                text: "VIEW ONLINE OR USE OFFLINE DOWNLOADS"
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 8
                color: Colors.subtitle
                font.pixelSize: 11
                font.letterSpacing: 1
            }
        }
        MaterialIcon {
            id: serverChevron
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            name: "chevron_right"
            size: 28
            color: Colors.fixedCyan
        }
        PressArea { id: serverArea; anchors.fill: parent; name: "ACCESS SERVER CHECKLISTS"; onClicked: screen.controller.openDownloads() }
    }

    Item {
        id: offlineArea
        anchors { left: parent.left; right: parent.right; top: serverCard.bottom; bottom: footer.top; topMargin: 20 }

        Column {
            objectName: "noOfflineChecklists"
            anchors.centerIn: parent
            visible: cards.count === 0
            spacing: 10
            MaterialIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "cloud_off"; size: 56; color: Colors.dimText }
            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "NO OFFLINE CHECKLISTS"
                color: Colors.subtitle
                font.pixelSize: 15
                font.bold: true
                font.letterSpacing: 2
            }
            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                text: "Download checklists from the server\nfor offline access"
                color: Colors.dimText
                font.pixelSize: 12
            }
        }

        Rectangle {
            id: band
            anchors { left: parent.left; right: parent.right; top: parent.top }
            visible: cards.count > 0
            height: 28
            color: Colors.complete
            AppText {
                anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                text: "OFFLINE CHECKLISTS"
                color: Colors.onAccent
                font.pixelSize: 12
                font.bold: true
                font.letterSpacing: 2
            }
        }

        ProgressSpinner {
            objectName: "offlineLoading"
            anchors { horizontalCenter: parent.horizontalCenter; top: band.bottom; topMargin: 24 }
            visible: cards.count > 0 && screen.controller.isLoadingOffline
            color: Colors.fixedCyan
            size: 22
        }

        ListView {
            id: cards
            objectName: "offlineChecklistList"
            anchors { left: parent.left; right: parent.right; top: band.bottom; bottom: parent.bottom }
            visible: count > 0 && !screen.controller.isLoadingOffline
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: screen.controller.offlineChecklists
            delegate: OfflineChecklistCard {
                width: ListView.view.width
                controller: screen.controller
            }
        }
    }

    Rectangle {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 36
        color: Colors.panel
        Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 1; color: Colors.border }
        AppText {
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            text: "FOR SIMULATION USE ONLY"
            color: Colors.disclaimer
            font.pixelSize: 10
            font.letterSpacing: 1
        }
        AppText {
            objectName: "homeFooterVersion"
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            text: screen.controller.footerVersion
            color: Colors.dimText
            font.pixelSize: 10
        }
    }
}
