pragma ComponentBehavior: Bound

import QtQuick
import Avilune

// On a keyboard, Tab and the arrow keys move the focus ring through the
// title-bar buttons and the tiles in reading order; Enter or Space opens what
// it is on. The first tile has the focus when the menu opens, and the tile
// that opened a tool has it again on the way back.
Rectangle {
    id: screen
    required property MainMenuScreen controller
    color: Colors.background

    // On opening; and on coming back from a tool, where the stack hands its
    // focus to the page itself.
    Timer { running: Theme.focusFirstField; interval: 0; onTriggered: keyboard.forceActiveFocus() }
    onActiveFocusChanged: if (activeFocus && Theme.focusFirstField) keyboard.forceActiveFocus()

    function moveFocus(forward) {
        const current = screen.Window.activeFocusItem
        const next = current ? current.nextItemInFocusChain(forward) : null
        if (next)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    FocusScope {
        id: keyboard
        anchors.fill: parent
        Keys.onDownPressed: screen.moveFocus(true)
        Keys.onRightPressed: screen.moveFocus(true)
        Keys.onUpPressed: screen.moveFocus(false)
        Keys.onLeftPressed: screen.moveFocus(false)

        // Header strip: clocks and the account badge.
        Rectangle {
            id: headerStrip
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 60
            color: Colors.panel
            Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Colors.border }

            Row {
                id: clocks
                objectName: "clocks"
                anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                spacing: 10
                AppText {
                    objectName: "utcTime"
                    anchors.verticalCenter: parent.verticalCenter
                    text: screen.controller.utcTime
                    color: Colors.green
                    font.pixelSize: 24
                    font.bold: true
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    AppText { text: "UTC"; color: Colors.green; font.pixelSize: 10; font.bold: true }
                    AppText { objectName: "localTime"; text: screen.controller.localTime; color: Colors.dimText; font.pixelSize: 11 }
                }
            }

            Rectangle {
                id: badge
                objectName: "accountBadge"
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                readonly property bool signedIn: screen.controller.signedIn
                readonly property color tone: signedIn ? Colors.green : Colors.amber
                // A long name gives way to the clocks: the label is cut short instead.
                readonly property real roomLeft: headerStrip.width - clocks.x - clocks.width - 12 - badge.anchors.rightMargin
                width: Math.max(0, Math.min(accountLabel.implicitWidth + 32, badge.roomLeft))
                height: 26
                color: "transparent"
                border.width: 1
                border.color: signedIn ? Qt.rgba(tone.r, tone.g, tone.b, 0.3) : Colors.border
                Row {
                    id: badgeRow
                    anchors.centerIn: parent
                    spacing: 6
                    Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 6; height: 6; radius: 3; color: badge.tone }
                    AppText {
                        id: accountLabel
                        objectName: "accountLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(0, badge.width - 32)
                        text: screen.controller.badgeText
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
            color: Colors.background
            Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Colors.border }

            Column {
                anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                spacing: 2
                AppText { text: "Avilune"; font.pixelSize: 22; font.bold: true; font.letterSpacing: 1; color: Colors.text }
                AppText { objectName: "dateText"; text: screen.controller.dateText; color: Colors.dimText; font.pixelSize: 12; font.letterSpacing: 1 }
            }

            Row {
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                spacing: 8
                Rectangle {
                    objectName: "nightModeButton"
                    width: 40; height: 40
                    color: "transparent"
                    border.color: Colors.border
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: "Night mode"
                    Accessible.focusable: true
                    Accessible.checkable: true
                    Accessible.checked: Colors.night
                    Accessible.onPressAction: screen.controller.toggleNightMode()
                    Keys.onReturnPressed: screen.controller.toggleNightMode()
                    Keys.onEnterPressed: screen.controller.toggleNightMode()
                    Keys.onSpacePressed: screen.controller.toggleNightMode()
                    FocusFrame {}
                    MaterialIcon {
                        anchors.centerIn: parent
                        name: Colors.night ? "light_mode" : "dark_mode"
                        color: Colors.night ? Colors.amber : Colors.secondaryText
                    }
                    MouseArea { anchors.fill: parent; onClicked: screen.controller.toggleNightMode() }
                }
                Rectangle {
                    objectName: "settingsButton"
                    width: 40; height: 40
                    color: "transparent"
                    border.color: Colors.border
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: "Settings"
                    Accessible.focusable: true
                    Accessible.onPressAction: screen.controller.openTool("settings")
                    Keys.onReturnPressed: screen.controller.openTool("settings")
                    Keys.onEnterPressed: screen.controller.openTool("settings")
                    Keys.onSpacePressed: screen.controller.openTool("settings")
                    FocusFrame {}
                    MaterialIcon { anchors.centerIn: parent; name: "settings"; color: Colors.secondaryText }
                    MouseArea { anchors.fill: parent; onClicked: screen.controller.openTool("settings") }
                }
            }
        }

        // The current flight: callsign, DEP → DEST (ALTN), each airport with
        // the colour of its flight category; a tap opens its weather.
        Rectangle {
            id: flightStrip
            objectName: "flightStrip"
            anchors { left: parent.left; right: parent.right; top: titleBar.bottom }
            visible: screen.controller.hasFlight
            height: visible ? 44 : 0
            color: Colors.panel
            Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Colors.border }

            // Closer together on a narrow phone; what still does not fit is cut at the edge.
            clip: true
            Row {
                anchors { left: parent.left; leftMargin: 16; right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                spacing: flightStrip.width < 360 ? 4 : 12
                AppText {
                    objectName: "flightCallsign"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: text !== ""
                    text: screen.controller.flightCallsign
                    color: Colors.cyan
                    font.pixelSize: 13
                    font.bold: true
                    font.letterSpacing: 1
                }
                Repeater {
                    model: screen.controller.flightAirports
                    delegate: Rectangle {
                        id: stripAirport
                        required property string role
                        required property string icao
                        required property string routeText
                        required property string categoryText
                        required property string categoryRole
                        objectName: "flightStrip_" + role
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        width: airportRow.implicitWidth + 12
                        height: 30
                        color: "transparent"
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: "Weather at " + stripAirport.icao + (stripAirport.categoryText !== "" ? ", " + stripAirport.categoryText : "")
                        Accessible.focusable: true
                        Accessible.onPressAction: screen.controller.openAirportWeather(stripAirport.icao)
                        Keys.onReturnPressed: screen.controller.openAirportWeather(stripAirport.icao)
                        Keys.onEnterPressed: screen.controller.openAirportWeather(stripAirport.icao)
                        Keys.onSpacePressed: screen.controller.openAirportWeather(stripAirport.icao)
                        FocusFrame {}
                        Row {
                            id: airportRow
                            anchors.centerIn: parent
                            spacing: 6
                            AppText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: stripAirport.routeText
                                color: Colors.text
                                font.pixelSize: 13
                                font.bold: true
                                font.letterSpacing: 1
                            }
                            Rectangle {
                                objectName: "categoryDot_" + stripAirport.role
                                anchors.verticalCenter: parent.verticalCenter
                                width: 8; height: 8; radius: 4
                                color: Colors.named[stripAirport.categoryRole]
                            }
                        }
                        MouseArea { anchors.fill: parent; onClicked: screen.controller.openAirportWeather(stripAirport.icao) }
                    }
                }
            }
        }

        ListView {
            id: menu
            objectName: "menuList"
            anchors { left: parent.left; right: parent.right; top: flightStrip.bottom; bottom: footer.top }
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // The arrow keys move the focus ring, not the list's current row.
            keyNavigationEnabled: false
            // No current row: the list would hand its focus to it.
            currentIndex: -1
            focus: true
            model: screen.controller.sections
            // Room above the first section and below the last (margins, not
            // header and footer components, which Qt 6.4 fails to build here).
            topMargin: 4
            bottomMargin: 12
            delegate: Column {
                id: section
                required property string label
                required property RowListModel tiles
                required property int index
                width: ListView.view.width
                spacing: 6
                AppText {
                    x: 16
                    topPadding: 14
                    bottomPadding: 2
                    text: section.label
                    color: Colors.secondaryText
                    font.pixelSize: 11
                    font.bold: true
                    font.letterSpacing: 2
                }
                Repeater {
                    model: section.tiles
                    delegate: Rectangle {
                        id: tile
                        required property string key
                        required property string title
                        required property string subtitle
                        required property string accent
                        required property string icon
                        required property int index
                        objectName: "menuItem_" + tile.key
                        activeFocusOnTab: true
                        // The first tile holds the focus of the list until the keyboard moves it.
                        focus: section.index === 0 && tile.index === 0
                        onActiveFocusChanged: if (activeFocus) menu.positionViewAtIndex(section.index, ListView.Contain)
                        Accessible.role: Accessible.Button
                        Accessible.name: tile.title
                        Accessible.description: tile.subtitle
                        Accessible.focusable: true
                        Accessible.onPressAction: screen.controller.openTool(tile.key)
                        Keys.onReturnPressed: screen.controller.openTool(tile.key)
                        Keys.onEnterPressed: screen.controller.openTool(tile.key)
                        Keys.onSpacePressed: screen.controller.openTool(tile.key)
                        x: 12
                        width: parent.width - 24
                        height: 56
                        color: pressArea.pressed ? Qt.lighter(Colors.panel, 1.6) : Colors.panel
                        border.color: Colors.border
                        border.width: 1
                        readonly property color accentColor: Colors.named[tile.accent]
                        Rectangle { width: 3; height: parent.height; color: parent.accentColor }
                        MaterialIcon {
                            id: itemIcon
                            anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
                            name: tile.icon
                            size: 26
                            color: parent.accentColor
                        }
                        Column {
                            anchors { left: itemIcon.right; leftMargin: 16; right: chevron.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                            spacing: 3
                            AppText { width: parent.width; text: tile.title; font.pixelSize: 14; font.bold: true; font.letterSpacing: 1; color: Colors.text }
                            AppText { width: parent.width; text: tile.subtitle; font.pixelSize: 10; color: Colors.dimText }
                        }
                        MaterialIcon {
                            id: chevron
                            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                            name: "chevron_right"
                            color: Colors.dimText
                        }
                        FocusFrame {}
                        MouseArea {
                            id: pressArea
                            anchors.fill: parent
                            onClicked: screen.controller.openTool(tile.key)
                        }
                    }
                }
            }
        }

        Rectangle {
            id: footer
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 44
            color: Colors.panel
            Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 1; color: Colors.border }
            Rectangle {
                anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                width: simTag.implicitWidth + 16; height: 22
                color: "transparent"
                border.color: Qt.rgba(Colors.amber.r, Colors.amber.g, Colors.amber.b, 0.4)
                AppText { id: simTag; anchors.centerIn: parent; text: "SIM USE ONLY"; color: Colors.amber; font.pixelSize: 10; font.bold: true; font.letterSpacing: 1 }
            }
            AppText {
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                text: screen.controller.versionLabel
                color: Colors.dimText
                font.pixelSize: 11
            }
        }
    }
}
