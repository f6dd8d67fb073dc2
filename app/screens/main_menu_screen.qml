import QtQuick
import QtQuick.Controls
import "../widgets"

Rectangle {
    id: screen
    property var controller
    color: colors.background

    function accent(name) {
        switch (name) {
        case "green": return colors.green
        case "cyan": return colors.cyan
        case "amber": return colors.amber
        default: return colors.magenta
        }
    }

    // Header strip: clocks and the account badge.
    Rectangle {
        id: headerStrip
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 60
        color: colors.panel
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: colors.border }

        Row {
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            spacing: 10
            AppText {
                objectName: "utcTime"
                anchors.verticalCenter: parent.verticalCenter
                text: screen.controller.utcTime
                color: colors.green
                font.pixelSize: 24
                font.bold: true
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                AppText { text: "UTC"; color: colors.green; font.pixelSize: 10; font.bold: true }
                AppText { objectName: "localTime"; text: screen.controller.localTime; color: colors.dimText; font.pixelSize: 11 }
            }
        }

        Rectangle {
            id: badge
            objectName: "accountBadge"
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            readonly property bool signedIn: account.isLoggedIn
            readonly property color tone: signedIn ? colors.green : colors.amber
            width: badgeRow.implicitWidth + 20
            height: 26
            color: "transparent"
            border.width: 1
            border.color: signedIn ? Qt.rgba(tone.r, tone.g, tone.b, 0.3) : colors.border
            Row {
                id: badgeRow
                anchors.centerIn: parent
                spacing: 6
                Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 6; height: 6; radius: 3; color: badge.tone }
                AppText {
                    objectName: "accountLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: badge.signedIn ? account.userName.toUpperCase() : "OFFLINE"
                    color: badge.tone
                    font.pixelSize: 11
                    font.bold: true
                    font.letterSpacing: 1
                }
            }
        }
    }

    // Title bar: product name, UTC date, night mode and settings.
    Rectangle {
        id: titleBar
        anchors { left: parent.left; right: parent.right; top: headerStrip.bottom }
        height: 68
        color: colors.background
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: colors.border }

        Column {
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            spacing: 2
            AppText { text: "Avilune"; font.pixelSize: 22; font.bold: true; font.letterSpacing: 1; color: colors.text }
            AppText { objectName: "dateText"; text: screen.controller.dateText; color: colors.dimText; font.pixelSize: 12; font.letterSpacing: 1 }
        }

        Row {
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            spacing: 8
            Rectangle {
                objectName: "nightModeButton"
                width: 40; height: 40
                color: "transparent"
                border.color: colors.border
                MaterialIcon {
                    anchors.centerIn: parent
                    name: colors.night ? "light_mode" : "dark_mode"
                    color: colors.night ? colors.amber : colors.secondaryText
                }
                MouseArea { anchors.fill: parent; onClicked: screen.controller.toggleNightMode() }
            }
            Rectangle {
                objectName: "settingsButton"
                width: 40; height: 40
                color: "transparent"
                border.color: colors.border
                MaterialIcon { anchors.centerIn: parent; name: "settings"; color: colors.secondaryText }
                MouseArea { anchors.fill: parent; onClicked: screen.controller.openTool("settings") }
            }
        }
    }

    ListView {
        id: menu
        objectName: "menuList"
        anchors { left: parent.left; right: parent.right; top: titleBar.bottom; bottom: footer.top }
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: screen.controller.sections
        header: Item { height: 4 }
        footer: Item { height: 12 }
        delegate: Column {
            width: menu.width
            spacing: 6
            AppText {
                x: 16
                topPadding: 14
                bottomPadding: 2
                text: modelData.label
                color: colors.secondaryText
                font.pixelSize: 11
                font.bold: true
                font.letterSpacing: 2
            }
            Repeater {
                model: modelData.items
                delegate: Rectangle {
                    objectName: "menuItem_" + modelData.key
                    x: 12
                    width: menu.width - 24
                    height: 56
                    color: pressArea.pressed ? Qt.lighter(colors.panel, 1.6) : colors.panel
                    border.color: colors.border
                    border.width: 1
                    readonly property color accentColor: screen.accent(modelData.accent)
                    Rectangle { width: 3; height: parent.height; color: parent.accentColor }
                    MaterialIcon {
                        id: itemIcon
                        anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
                        name: modelData.icon
                        size: 26
                        color: parent.accentColor
                    }
                    Column {
                        anchors { left: itemIcon.right; leftMargin: 16; right: chevron.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                        spacing: 3
                        AppText { width: parent.width; text: modelData.title; font.pixelSize: 14; font.bold: true; font.letterSpacing: 1; color: colors.text }
                        AppText { width: parent.width; text: modelData.subtitle; font.pixelSize: 10; color: colors.dimText }
                    }
                    MaterialIcon {
                        id: chevron
                        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                        name: "chevron_right"
                        color: colors.dimText
                    }
                    MouseArea {
                        id: pressArea
                        anchors.fill: parent
                        onClicked: screen.controller.openTool(modelData.key)
                    }
                }
            }
        }
    }

    Rectangle {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 44
        color: colors.panel
        Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 1; color: colors.border }
        Rectangle {
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            width: simTag.implicitWidth + 16; height: 22
            color: "transparent"
            border.color: Qt.rgba(colors.amber.r, colors.amber.g, colors.amber.b, 0.4)
            AppText { id: simTag; anchors.centerIn: parent; text: "SIM USE ONLY"; color: colors.amber; font.pixelSize: 10; font.bold: true; font.letterSpacing: 1 }
        }
        AppText {
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            text: screen.controller.versionLabel
            color: colors.dimText
            font.pixelSize: 11
        }
    }
}
