pragma ComponentBehavior: Bound
import QtQuick
import Avilune

Rectangle {
    id: screen
    required property HomeScreen controller
    color: Colors.background

    Rectangle {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 84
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
            width: Math.min(implicitWidth, parent.width - 2 * 96)
            horizontalAlignment: Text.AlignHCenter
            text: "CHECKLIST SYSTEM"
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
            font.pixelSize: 18
            font.bold: true
            font.letterSpacing: 1.5
        }
        Row {
            anchors { right: parent.right; rightMargin: 12; top: parent.top; topMargin: 10 }
            spacing: 8
            MaterialIcon {
                objectName: "settingsButton"
                width: 36; height: 36
                name: "settings"
                size: 22
                color: Colors.text
                PressArea { anchors.fill: parent; name: "Settings"; onClicked: screen.controller.openSettings() }
            }
            QuickSwitcherButton {
                switcher: screen.controller.switcher
                borderColor: Colors.border
                textColor: Colors.text
                dimColor: Colors.dimText
            }
        }
        AppText {
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 12 }
            text: "SERVER & OFFLINE CHECKLISTS"
            color: Colors.subtitle
            font.pixelSize: 11
            font.letterSpacing: 2
        }
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Colors.border }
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
