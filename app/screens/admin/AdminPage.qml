pragma ComponentBehavior: Bound

import QtQuick
import Avilune

// The administration panel. Follows the night palette; the message bars (and
// the deletion question) keep their fixed day colours.
Rectangle {
    id: screen
    required property AdminScreen controller
    // Keys no control took scroll the page.
    Keys.onPressed: (event) => event.accepted = KeyboardScroll.scroll(screen.controller.selectedTab === 0 ? overviewTab : (screen.controller.selectedTab === 1 ? usersTab.list : activityTab.list), event.key, event.modifiers)
    color: Colors.background

    // Header: back, title, refresh; then the tab bar.
    ScreenHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "ADMIN PANEL"
        titleSpacing: 3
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
        id: tabBar
        anchors { left: parent.left; right: parent.right; top: header.bottom }
        height: 44
        color: Colors.panel
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Colors.border }
        Row {
            anchors.fill: parent
            Repeater {
                model: ["OVERVIEW", "USERS", "ACTIVITY"]
                delegate: Item {
                    id: tabButton
                    required property string modelData
                    required property int index
                    objectName: "tab_" + modelData
                    readonly property bool selected: index === screen.controller.selectedTab
                    width: tabBar.width / 3
                    height: tabBar.height
                    AppText {
                        anchors.centerIn: parent
                        text: tabButton.modelData
                        color: tabButton.selected ? Colors.cyan : Colors.secondaryText
                        font.pixelSize: 12
                        font.bold: true
                        font.letterSpacing: 2
                    }
                    Rectangle { visible: tabButton.selected; anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 2; color: Colors.cyan }
                    PressArea { anchors.fill: parent; name: tabButton.modelData; role: Accessible.PageTab; checkable: true; checked: tabButton.selected; onClicked: screen.controller.selectTab(tabButton.index) }
                }
            }
        }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: tabBar.bottom; bottom: parent.bottom }

        ProgressSpinner {
            objectName: "loadingIndicator"
            anchors.centerIn: parent
            visible: screen.controller.isLoading
            color: Colors.cyan
            size: 32
            lineWidth: 3
        }

        Column {
            objectName: "errorView"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            visible: !screen.controller.isLoading && screen.controller.hasError
            spacing: 16
            MaterialIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "error_outline"; size: 40; color: Colors.red }
            AppText {
                objectName: "errorMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: screen.controller.errorMessage
                color: Colors.red
                font.pixelSize: 13
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }
            Rectangle {
                objectName: "retryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 120; height: 40
                color: "transparent"
                border.width: 1
                border.color: Colors.cyan
                AppText { anchors.centerIn: parent; text: "RETRY"; color: Colors.cyan; font.pixelSize: 13; font.bold: true; font.letterSpacing: 2 }
                PressArea { anchors.fill: parent; name: "Retry"; onClicked: screen.controller.retry() }
            }
        }

        Item {
            anchors.fill: parent
            visible: !screen.controller.isLoading && !screen.controller.hasError

            AdminOverviewTab {
                id: overviewTab
                anchors.fill: parent
                visible: screen.controller.selectedTab === 0
                controller: screen.controller
            }
            AdminUsersTab {
                id: usersTab
                anchors.fill: parent
                visible: screen.controller.selectedTab === 1
                controller: screen.controller
            }
            AdminActivityTab {
                id: activityTab
                anchors.fill: parent
                visible: screen.controller.selectedTab === 2
                controller: screen.controller
            }
        }
    }

    AdminUserActionSheet {
        anchors.fill: parent
        controller: screen.controller
    }

    MessageBar { messages: screen.controller.messages }
}
