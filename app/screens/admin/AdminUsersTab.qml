pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Avilune

// The search field and the account cards.
Item {
    id: tab
    required property AdminScreen controller
    // The list the page's keys scroll.
    readonly property alias list: userList
    objectName: "usersTab"

    Rectangle {
        id: searchBox
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
        height: 44
        color: Colors.panel
        border.width: 1
        border.color: Colors.border
        MaterialIcon {
            id: searchIcon
            anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
            name: "search"; size: 20; color: Colors.dimText
        }
        // Shows what was typed; the search itself is in lower case.
        TextField {
            id: searchField
            objectName: "userSearchField"
            anchors { left: searchIcon.right; right: searchExtras.left; top: parent.top; bottom: parent.bottom; leftMargin: 6; rightMargin: 6 }
            verticalAlignment: TextInput.AlignVCenter
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Colors.text
            placeholderText: "SEARCH USERS..."
            Accessible.name: "Search users"
            placeholderTextColor: Colors.dimText
            selectionColor: Colors.cyan
            selectedTextColor: Colors.background
            background: Item {}
            onTextEdited: tab.controller.userSearch = text
        }
        Row {
            id: searchExtras
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            spacing: 6
            visible: tab.controller.userSearch !== ""
            width: visible ? implicitWidth : 0
            AppText {
                objectName: "matchCount"
                anchors.verticalCenter: parent.verticalCenter
                text: tab.controller.listedCount
                color: Colors.cyan
                font.pixelSize: 12
                font.bold: true
            }
            MaterialIcon {
                objectName: "clearSearch"
                anchors.verticalCenter: parent.verticalCenter
                width: 28; height: 28
                name: "clear"; size: 18; color: Colors.dimText
                PressArea {
                    name: "Clear search"
                    anchors.fill: parent
                    onClicked: {
                        searchField.clear()
                        tab.controller.clearSearch()
                    }
                }
            }
        }
    }

    ListView {
        id: userList
        objectName: "userList"
        anchors { left: parent.left; right: parent.right; top: searchBox.bottom; bottom: parent.bottom; leftMargin: 16; rightMargin: 16; topMargin: 12 }
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: tab.controller.users
        delegate: Rectangle {
            id: card
            required property int index
            required property string username
            required property string email
            required property bool isAdmin
            required property bool isBanned
            required property bool isSelf
            required property string registered
            required property string lastLogin
            required property bool verified
            objectName: "userCard_" + index
            width: userList.width
            height: cardColumn.implicitHeight + 20
            color: Colors.panel
            border.width: 1
            border.color: isSelf ? Colors.tint(Colors.cyan, 0.5) : Colors.border
            Column {
                id: cardColumn
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 10 }
                spacing: 6
                Item {
                    width: parent.width
                    height: Math.max(names.implicitHeight, badges.implicitHeight)
                    Column {
                        id: names
                        anchors { left: parent.left; right: badges.left; rightMargin: 8 }
                        AppText { objectName: "cardUsername"; width: parent.width; text: card.username; color: Colors.text; font.pixelSize: 14; font.bold: true }
                        AppText { width: parent.width; text: card.email; color: Colors.dimText; font.pixelSize: 11 }
                    }
                    Row {
                        id: badges
                        anchors.right: parent.right
                        spacing: 4
                        AdminBadge { visible: card.isAdmin; text: "ADMIN"; tone: Colors.cyan }
                        AdminBadge { visible: card.isBanned; text: "BANNED"; tone: Colors.red }
                        AdminBadge { objectName: "youBadge"; visible: card.isSelf; text: "YOU"; tone: Colors.amber }
                    }
                }
                Item {
                    width: parent.width
                    height: regText.implicitHeight
                    AppText {
                        id: regText
                        anchors.left: parent.left
                        width: parent.width - verifiedText.implicitWidth - 8
                        text: "REG: " + card.registered + "   LOGIN: " + card.lastLogin
                        color: Colors.dimText
                        font.pixelSize: 10
                    }
                    AppText {
                        id: verifiedText
                        anchors.right: parent.right
                        text: card.verified ? "VERIFIED" : "UNVERIFIED"
                        color: card.verified ? Colors.green : Colors.amber
                        font.pixelSize: 10
                        font.bold: true
                    }
                }
            }
            PressArea { anchors.fill: parent; name: card.username; ringInside: true; description: card.email; onClicked: tab.controller.openUserActions(card.index) }
        }
    }
}
