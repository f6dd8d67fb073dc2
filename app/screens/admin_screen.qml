import QtQuick
import QtQuick.Controls
import "../widgets"

// The administration panel. Follows the night palette; the deletion dialog
// and the message bars keep their fixed day colours.
Rectangle {
    id: screen
    property var controller
    color: colors.background

    function role(name) {
        switch (name) {
        case "red": return colors.red
        case "green": return colors.green
        case "amber": return colors.amber
        default: return colors.cyan
        }
    }
    function tint(c, alpha) { return Qt.rgba(c.r, c.g, c.b, alpha) }

    // A small bordered label.
    component Badge: Rectangle {
        property string text
        property color tone: colors.cyan
        width: badgeLabel.implicitWidth + 10
        height: badgeLabel.implicitHeight + 4
        color: "transparent"
        border.width: 1
        border.color: tone
        AppText { id: badgeLabel; anchors.centerIn: parent; text: parent.text; color: parent.tone; font.pixelSize: 9; font.bold: true; font.letterSpacing: 1 }
    }

    // A titled box of label/value rows.
    component SectionBox: Rectangle {
        property string title
        property var rows: []
        width: parent ? parent.width : 0
        height: sectionColumn.implicitHeight + 24
        color: colors.panel
        border.width: 1
        border.color: colors.border
        Column {
            id: sectionColumn
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
            spacing: 8
            AppText { text: parent.parent.title; color: colors.dimText; font.pixelSize: 11; font.bold: true; font.letterSpacing: 2 }
            Repeater {
                model: parent.parent.rows
                delegate: Item {
                    width: sectionColumn.width
                    height: modelData.divider ? 9 : Math.max(rowLabel.implicitHeight, rowValue.implicitHeight)
                    Rectangle { visible: modelData.divider === true; anchors.verticalCenter: parent.verticalCenter; width: parent.width; height: 1; color: colors.border }
                    AppText {
                        id: rowLabel
                        visible: modelData.divider !== true
                        anchors.left: parent.left
                        width: parent.width * 0.55
                        text: modelData.label || ""
                        color: colors.secondaryText
                        font.pixelSize: 12
                        font.letterSpacing: 1
                    }
                    AppText {
                        id: rowValue
                        objectName: "stat_" + (modelData.label || "")
                        visible: modelData.divider !== true
                        anchors.right: parent.right
                        width: Math.min(implicitWidth, parent.width * 0.45)
                        horizontalAlignment: Text.AlignRight
                        text: modelData.value || ""
                        color: screen.role(modelData.color)
                        font.pixelSize: 13
                        font.bold: true
                    }
                }
            }
        }
    }

    // Header: back, title, refresh; then the tab bar.
    Rectangle {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        color: colors.panel
        MaterialIcon {
            objectName: "backButton"
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            width: 40; height: 40
            name: "arrow_back"; size: 24; color: colors.text
            MouseArea { anchors.fill: parent; onClicked: screen.controller.back() }
        }
        AppText {
            anchors.centerIn: parent
            text: "ADMIN PANEL"
            color: colors.text
            font.pixelSize: 16
            font.bold: true
            font.letterSpacing: 3
        }
        MaterialIcon {
            objectName: "refreshButton"
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            width: 40; height: 40
            name: "refresh"; size: 24; color: colors.text
            MouseArea { anchors.fill: parent; onClicked: screen.controller.refresh() }
        }
    }

    Rectangle {
        id: tabBar
        anchors { left: parent.left; right: parent.right; top: header.bottom }
        height: 44
        color: colors.panel
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: colors.border }
        Row {
            anchors.fill: parent
            Repeater {
                model: ["OVERVIEW", "USERS", "ACTIVITY"]
                delegate: Item {
                    objectName: "tab_" + modelData
                    readonly property bool selected: index === screen.controller.selectedTab
                    width: tabBar.width / 3
                    height: tabBar.height
                    AppText {
                        anchors.centerIn: parent
                        text: modelData
                        color: parent.selected ? colors.cyan : colors.secondaryText
                        font.pixelSize: 12
                        font.bold: true
                        font.letterSpacing: 2
                    }
                    Rectangle { visible: parent.selected; anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 2; color: colors.cyan }
                    MouseArea { anchors.fill: parent; onClicked: screen.controller.selectTab(index) }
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
            color: colors.cyan
            size: 32
            lineWidth: 3
        }

        Column {
            objectName: "errorView"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            visible: !screen.controller.isLoading && screen.controller.hasError
            spacing: 16
            MaterialIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "error_outline"; size: 40; color: colors.red }
            AppText {
                objectName: "errorMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: screen.controller.errorMessage
                color: colors.red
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
                border.color: colors.cyan
                AppText { anchors.centerIn: parent; text: "RETRY"; color: colors.cyan; font.pixelSize: 13; font.bold: true; font.letterSpacing: 2 }
                MouseArea { anchors.fill: parent; onClicked: screen.controller.retry() }
            }
        }

        Item {
            anchors.fill: parent
            visible: !screen.controller.isLoading && !screen.controller.hasError

            // Overview.
            Flickable {
                objectName: "overviewTab"
                anchors.fill: parent
                visible: screen.controller.selectedTab === 0
                contentHeight: overview.implicitHeight + 32
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Column {
                    id: overview
                    x: 16; y: 16
                    width: parent.width - 32
                    spacing: 16

                    Row {
                        width: parent.width
                        spacing: 10
                        Repeater {
                            model: screen.controller.quickStats
                            delegate: Rectangle {
                                readonly property color tone: screen.role(modelData.color)
                                width: (overview.width - 20) / 3
                                height: 78
                                color: colors.panel
                                border.width: 1
                                border.color: colors.border
                                Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 2; color: parent.tone }
                                Column {
                                    anchors.centerIn: parent
                                    spacing: 4
                                    AppText {
                                        objectName: "quickStat_" + modelData.label
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        text: modelData.value
                                        color: parent.parent.tone
                                        font.pixelSize: 24
                                        font.bold: true
                                    }
                                    AppText {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        text: modelData.label
                                        color: parent.parent.tone
                                        opacity: 0.7
                                        font.pixelSize: 9
                                        font.letterSpacing: 1
                                    }
                                }
                            }
                        }
                    }

                    SectionBox { title: "USER STATS"; rows: screen.controller.userStats }
                    SectionBox { title: "GROWTH & ENGAGEMENT"; rows: screen.controller.growthStats }

                    Rectangle {
                        width: parent.width
                        height: activityColumn.implicitHeight + 24
                        color: colors.panel
                        border.width: 1
                        border.color: colors.border
                        Column {
                            id: activityColumn
                            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
                            spacing: 8
                            AppText { text: "RECENT ACTIVITY"; color: colors.dimText; font.pixelSize: 11; font.bold: true; font.letterSpacing: 2 }
                            AppText {
                                visible: screen.controller.recentActivity.length === 0
                                text: "No activity recorded yet"
                                color: colors.dimText
                                font.pixelSize: 12
                            }
                            Repeater {
                                model: screen.controller.recentActivity
                                delegate: Item {
                                    readonly property color tone: screen.role(modelData.color)
                                    width: activityColumn.width
                                    height: 30
                                    Rectangle { width: 2; height: parent.height; color: parent.tone }
                                    Badge {
                                        id: recentBadge
                                        anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
                                        text: modelData.action
                                        tone: parent.tone
                                    }
                                    AppText {
                                        anchors { left: recentBadge.right; leftMargin: 8; right: recentTime.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                                        text: modelData.actor + (modelData.hasTarget ? " -> " + modelData.target : "")
                                        color: colors.text
                                        font.pixelSize: 12
                                    }
                                    AppText {
                                        id: recentTime
                                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                                        text: modelData.time
                                        color: colors.dimText
                                        font.pixelSize: 10
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // Users.
            Item {
                objectName: "usersTab"
                anchors.fill: parent
                visible: screen.controller.selectedTab === 1

                Rectangle {
                    id: searchBox
                    anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
                    height: 44
                    color: colors.panel
                    border.width: 1
                    border.color: colors.border
                    MaterialIcon {
                        id: searchIcon
                        anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
                        name: "search"; size: 20; color: colors.dimText
                    }
                    // Shows what was typed; the search itself is in lower case.
                    TextField {
                        id: searchField
                        objectName: "userSearchField"
                        anchors { left: searchIcon.right; right: searchExtras.left; top: parent.top; bottom: parent.bottom; leftMargin: 6; rightMargin: 6 }
                        verticalAlignment: TextInput.AlignVCenter
                        font.family: theme.fontFamily
                        font.pixelSize: 13
                        color: colors.text
                        placeholderText: "SEARCH USERS..."
                        placeholderTextColor: colors.dimText
                        selectionColor: colors.cyan
                        selectedTextColor: colors.background
                        background: Item {}
                        onTextEdited: screen.controller.userSearch = text
                    }
                    Row {
                        id: searchExtras
                        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                        spacing: 6
                        visible: screen.controller.userSearch !== ""
                        width: visible ? implicitWidth : 0
                        AppText {
                            objectName: "matchCount"
                            anchors.verticalCenter: parent.verticalCenter
                            text: screen.controller.listedUsers.length
                            color: colors.cyan
                            font.pixelSize: 12
                            font.bold: true
                        }
                        MaterialIcon {
                            objectName: "clearSearch"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 28; height: 28
                            name: "clear"; size: 18; color: colors.dimText
                            MouseArea {
                                anchors.fill: parent
                                onClicked: {
                                    searchField.clear()
                                    screen.controller.clearSearch()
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
                    model: screen.controller.listedUsers
                    delegate: Rectangle {
                        objectName: "userCard_" + index
                        width: userList.width
                        height: cardColumn.implicitHeight + 20
                        color: colors.panel
                        border.width: 1
                        border.color: modelData.isSelf ? screen.tint(colors.cyan, 0.5) : colors.border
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
                                    AppText { objectName: "cardUsername"; width: parent.width; text: modelData.username; color: colors.text; font.pixelSize: 14; font.bold: true }
                                    AppText { width: parent.width; text: modelData.email; color: colors.dimText; font.pixelSize: 11 }
                                }
                                Row {
                                    id: badges
                                    anchors.right: parent.right
                                    spacing: 4
                                    Badge { visible: modelData.isAdmin; text: "ADMIN"; tone: colors.cyan }
                                    Badge { visible: modelData.isBanned; text: "BANNED"; tone: colors.red }
                                    Badge { objectName: "youBadge"; visible: modelData.isSelf; text: "YOU"; tone: colors.amber }
                                }
                            }
                            Item {
                                width: parent.width
                                height: regText.implicitHeight
                                AppText {
                                    id: regText
                                    anchors.left: parent.left
                                    width: parent.width - verifiedText.implicitWidth - 8
                                    text: "REG: " + modelData.registered + "   LOGIN: " + modelData.lastLogin
                                    color: colors.dimText
                                    font.pixelSize: 10
                                }
                                AppText {
                                    id: verifiedText
                                    anchors.right: parent.right
                                    text: modelData.verified ? "VERIFIED" : "UNVERIFIED"
                                    color: modelData.verified ? colors.green : colors.amber
                                    font.pixelSize: 10
                                    font.bold: true
                                }
                            }
                        }
                        MouseArea { anchors.fill: parent; onClicked: screen.controller.openUserActions(index) }
                    }
                }
            }

            // Activity.
            Item {
                objectName: "activityTab"
                anchors.fill: parent
                visible: screen.controller.selectedTab === 2

                ProgressSpinner {
                    anchors.centerIn: parent
                    visible: screen.controller.logsLoading && !screen.controller.logsLoaded
                    color: colors.cyan
                    size: 32
                    lineWidth: 3
                }

                Item {
                    anchors.fill: parent
                    visible: !(screen.controller.logsLoading && !screen.controller.logsLoaded)

                    ListView {
                        id: chips
                        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 12 }
                        leftMargin: 16
                        rightMargin: 16
                        height: 32
                        orientation: ListView.Horizontal
                        spacing: 8
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        model: screen.controller.filterChips
                        delegate: Rectangle {
                            objectName: "filter_" + modelData.label
                            width: chipLabel.implicitWidth + 24
                            height: 32
                            color: modelData.selected ? screen.tint(colors.cyan, 0.15) : "transparent"
                            border.width: 1
                            border.color: modelData.selected ? colors.cyan : colors.border
                            AppText {
                                id: chipLabel
                                anchors.centerIn: parent
                                text: modelData.label
                                color: modelData.selected ? colors.cyan : colors.secondaryText
                                font.pixelSize: 11
                                font.bold: modelData.selected
                                font.letterSpacing: 1
                            }
                            MouseArea { anchors.fill: parent; onClicked: screen.controller.chooseFilter(modelData.value) }
                        }
                    }

                    Item {
                        id: totalLine
                        anchors { left: parent.left; right: parent.right; top: chips.bottom; margins: 16; topMargin: 10 }
                        height: 20
                        AppText {
                            objectName: "logsTotal"
                            anchors.verticalCenter: parent.verticalCenter
                            text: screen.controller.logsTotal + " ENTRIES"
                            color: colors.dimText
                            font.pixelSize: 11
                            font.letterSpacing: 1
                        }
                        ProgressSpinner {
                            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                            visible: screen.controller.logsLoading
                            color: colors.cyan
                            size: 14
                        }
                    }

                    AppText {
                        anchors { top: totalLine.bottom; topMargin: 24; horizontalCenter: parent.horizontalCenter }
                        visible: logList.count === 0
                        text: "No activity logs"
                        color: colors.dimText
                        font.pixelSize: 12
                    }

                    ListView {
                        id: logList
                        objectName: "logList"
                        anchors { left: parent.left; right: parent.right; top: totalLine.bottom; bottom: parent.bottom; leftMargin: 16; rightMargin: 16; topMargin: 8 }
                        spacing: 6
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        model: screen.controller.logEntries
                        delegate: Rectangle {
                            readonly property color tone: screen.role(modelData.color)
                            width: logList.width
                            height: logColumn.implicitHeight + 16
                            color: colors.panel
                            border.width: 1
                            border.color: colors.border
                            Rectangle { width: 3; height: parent.height; color: parent.tone }
                            Column {
                                id: logColumn
                                anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 13; rightMargin: 10; topMargin: 8 }
                                spacing: 5
                                Item {
                                    width: parent.width
                                    height: logBadge.height
                                    Badge { id: logBadge; text: modelData.action; tone: parent.parent.parent.tone }
                                    AppText {
                                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                                        width: Math.min(implicitWidth, parent.width - logBadge.width - 8)
                                        text: modelData.fullTime
                                        color: colors.dimText
                                        font.pixelSize: 10
                                    }
                                }
                                Row {
                                    width: parent.width
                                    AppText { text: modelData.actor; color: colors.text; font.pixelSize: 12; font.bold: true }
                                    AppText { visible: modelData.hasTarget; text: " -> "; color: colors.secondaryText; font.pixelSize: 12 }
                                    AppText { visible: modelData.hasTarget; text: modelData.target; color: colors.text; font.pixelSize: 12; font.bold: true }
                                }
                                AppText {
                                    visible: modelData.details !== ""
                                    width: parent.width
                                    text: modelData.details
                                    color: colors.secondaryText
                                    font.pixelSize: 11
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // Action sheet of one user, rising from the bottom.
    Item {
        objectName: "actionSheet"
        anchors.fill: parent
        visible: screen.controller.actionSheet.username !== undefined
        z: 40
        Rectangle {
            anchors.fill: parent
            color: "#000000"
            opacity: 0.6
            MouseArea { anchors.fill: parent; onClicked: screen.controller.closeActionSheet() }
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: sheetColumn.implicitHeight + 40
            color: colors.panel
            Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 1; color: colors.border }
            MouseArea { anchors.fill: parent }
            Column {
                id: sheetColumn
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
                spacing: 8
                readonly property var sheet: screen.controller.actionSheet
                AppText { objectName: "sheetUsername"; width: parent.width; text: parent.sheet.username || ""; color: colors.text; font.pixelSize: 16; font.bold: true }
                AppText { width: parent.width; text: parent.sheet.email || ""; color: colors.secondaryText; font.pixelSize: 12 }
                AppText { objectName: "sheetDetails"; width: parent.width; text: parent.sheet.details || ""; color: colors.dimText; font.pixelSize: 11 }
                AppText { visible: (parent.sheet.lastLogin || "") !== ""; width: parent.width; text: parent.sheet.lastLogin || ""; color: colors.dimText; font.pixelSize: 11 }
                Rectangle { width: parent.width; height: 1; color: colors.border }
                Repeater {
                    model: sheetColumn.sheet.buttons || []
                    delegate: Rectangle {
                        objectName: "sheetAction_" + modelData.action
                        readonly property color tone: screen.role(modelData.color)
                        width: sheetColumn.width
                        height: 44
                        color: "transparent"
                        border.width: 1
                        border.color: tone
                        AppText { anchors.centerIn: parent; text: modelData.label; color: parent.tone; font.pixelSize: 13; font.bold: true; font.letterSpacing: 2 }
                        MouseArea { anchors.fill: parent; onClicked: screen.controller.runSheetAction(modelData.action) }
                    }
                }
            }
        }
    }

    ModalDialog {
        objectName: "deleteConfirm"
        visible: screen.controller.confirmOpen
        title: "DELETE USER?"
        titleColor: "#FF0000"
        onOutsideTapped: screen.controller.answerConfirm(false)
        AppText {
            width: parent.width
            text: "This action cannot be undone."
            color: "#AAAAAA"
            font.pixelSize: 13
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
        buttons: [
            DialogButton { objectName: "confirmCancel"; text: "CANCEL"; textColor: "#AAAAAA"; onClicked: screen.controller.answerConfirm(false) },
            DialogButton { objectName: "confirmDelete"; text: "CONFIRM"; textColor: "#FF0000"; bold: true; onClicked: screen.controller.answerConfirm(true) }
        ]
    }

    MessageBar { messages: screen.controller.messages }
}
