pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Avilune

// Controllers, traffic, METAR and ATIS of an airport; controllers along a route.
Rectangle {
    id: screen
    required property VatsimInfoScreen controller
    color: Colors.background
    // Keys no control took scroll the tab's results.
    Keys.onPressed: (event) => event.accepted = KeyboardScroll.scroll(
                        screen.controller.selectedTab === 0 ? airportResults : routeResults, event.key, event.modifiers)

    Timer { running: Theme.focusFirstField; interval: 0; onTriggered: airportField.focusInput() }

    ScreenHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "VATSIM ATC"
        switcher: screen.controller.switcher
        onBackClicked: screen.controller.back()
        status: Rectangle {
            objectName: "statsChip"
            visible: screen.controller.hasStats
            width: statsLabel.implicitWidth + 14
            height: 24
            color: "transparent"
            border.width: 1
            border.color: Colors.tint(Colors.green, 0.3)
            AppText { id: statsLabel; objectName: "statsText"; anchors.centerIn: parent; text: screen.controller.statsText; color: Colors.green; font.pixelSize: 11; font.bold: true }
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
                model: ["AIRPORT", "ROUTE"]
                delegate: Item {
                    id: tab
                    required property string modelData
                    required property int index
                    objectName: "tab_" + modelData
                    readonly property bool selected: index === screen.controller.selectedTab
                    width: tabBar.width / 2
                    height: tabBar.height
                    activeFocusOnTab: true
                    Accessible.role: Accessible.PageTab
                    Accessible.name: tab.modelData
                    Accessible.focusable: true
                    Accessible.checkable: true
                    Accessible.checked: tab.selected
                    Accessible.onPressAction: screen.controller.selectTab(tab.index)
                    AppText {
                        anchors.centerIn: parent
                        text: tab.modelData
                        color: tab.selected ? Colors.cyan : Colors.secondaryText
                        font.pixelSize: 12
                        font.bold: true
                        font.letterSpacing: 2
                    }
                    Rectangle { visible: tab.selected; anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 2; color: Colors.cyan }
                    MouseArea { anchors.fill: parent; onClicked: screen.controller.selectTab(tab.index) }
                    Keys.onReturnPressed: screen.controller.selectTab(tab.index)
                    Keys.onEnterPressed: screen.controller.selectTab(tab.index)
                    Keys.onSpacePressed: screen.controller.selectTab(tab.index)
                    FocusFrame { anchors.margins: 2 }
                }
            }
        }
    }

    // AIRPORT
    Item {
        id: airportTab
        objectName: "airportTab"
        anchors { left: parent.left; right: parent.right; top: tabBar.bottom; bottom: parent.bottom }
        visible: screen.controller.selectedTab === 0

        Row {
            id: airportBar
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
            spacing: 8
            IcaoField {
                id: airportField
                objectName: "airportField"
                width: airportBar.width - searchButton.width - airportBar.spacing
                hint: "ICAO"
                label: "Airport ICAO code"
                accent: Colors.cyan
                text: screen.controller.airportCode
                onEdited: (code) => screen.controller.airportCode = code
                onSubmitted: screen.controller.searchAirport()
            }
            AccentButton {
                id: searchButton
                objectName: "searchButton"
                height: 48
                text: "SEARCH"
                busy: screen.controller.airportLoading
                onClicked: screen.controller.searchAirport()
            }
        }

        Flow {
            id: airportFlightPicks
            anchors { left: parent.left; right: parent.right; top: airportBar.bottom; leftMargin: 12; rightMargin: 12; topMargin: visible ? 8 : 0 }
            visible: screen.controller.flightPicks.count > 0
            height: visible ? implicitHeight : 0
            spacing: 8
            Repeater {
                model: screen.controller.flightPicks
                delegate: AccentButton {
                    id: airportPickButton
                    required property string role
                    required property string icao
                    required property string label
                    objectName: "atcFlightPick_" + role
                    implicitWidth: 96
                    height: 30
                    fontSize: 11
                    text: label
                    accent: Colors.cyan
                    onClicked: screen.controller.pickAirport(airportPickButton.icao)
                }
            }
        }

        Item {
            anchors { left: parent.left; right: parent.right; top: airportFlightPicks.bottom; bottom: parent.bottom; topMargin: 12 }

            AppText {
                objectName: "airportError"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: screen.controller.hasAirportError
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screen.controller.airportError
                color: Colors.red
                font.pixelSize: 14
                font.bold: true
            }

            Column {
                objectName: "airportPrompt"
                anchors.centerIn: parent
                visible: !screen.controller.hasAirportError && screen.controller.airportEmpty
                spacing: 10
                MaterialIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "cell_tower"; size: 48; color: Colors.dimText }
                AppText { anchors.horizontalCenter: parent.horizontalCenter; text: "ENTER ICAO TO VIEW ATC & TRAFFIC"; color: Colors.dimText; font.pixelSize: 13; font.letterSpacing: 1 }
            }

            // What failed and how old the shown answer is stand above the
            // results, outside the list, so a refresh never scrolls them away.
            Column {
                id: airportStatus
                anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 12; rightMargin: 12 }
                spacing: 8
                FailureNotice {
                    objectName: "airportFailure"
                    width: parent.width
                    visible: screen.controller.hasAirportFailure
                    title: screen.controller.airportFailureTitle
                    reason: screen.controller.airportFailureReason
                    busy: screen.controller.airportLoading
                    onRetry: screen.controller.retryAirport()
                }
                AppText {
                    objectName: "feedAge"
                    width: parent.width
                    visible: screen.controller.hasFeed
                    horizontalAlignment: Text.AlignRight
                    text: screen.controller.feedAgeText
                    color: Colors.named[screen.controller.feedAgeRole]
                    font.pixelSize: 11
                    font.letterSpacing: 1
                }
            }

            AirportResults {
                id: airportResults
                objectName: "controllerList"
                anchors { left: parent.left; right: parent.right; top: airportStatus.bottom; bottom: parent.bottom; leftMargin: 12; rightMargin: 12; topMargin: airportStatus.height > 0 ? 8 : 0 }
                visible: !screen.controller.hasAirportError && !screen.controller.airportEmpty
                controller: screen.controller
            }
        }
    }

    // ROUTE
    Item {
        id: routeTab
        objectName: "routeTab"
        anchors { left: parent.left; right: parent.right; top: tabBar.bottom; bottom: parent.bottom }
        visible: screen.controller.selectedTab === 1

        Row {
            id: routeBar
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
            spacing: 8
            readonly property real fieldWidth: (width - goButton.width - arrow.width - 3 * spacing) / 2
            IcaoField {
                objectName: "departureField"
                width: routeBar.fieldWidth
                hint: "DEP"
                label: "Departure ICAO code"
                accent: Colors.green
                text: screen.controller.departureCode
                onEdited: (code) => screen.controller.departureCode = code
                onSubmitted: screen.controller.searchRoute()
            }
            MaterialIcon { id: arrow; height: 48; name: "arrow_forward"; color: Colors.dimText }
            IcaoField {
                objectName: "arrivalField"
                width: routeBar.fieldWidth
                hint: "ARR"
                label: "Arrival ICAO code"
                accent: Colors.amber
                text: screen.controller.arrivalCode
                onEdited: (code) => screen.controller.arrivalCode = code
                onSubmitted: screen.controller.searchRoute()
            }
            AccentButton {
                id: goButton
                objectName: "goButton"
                height: 48
                implicitWidth: 64
                text: "GO"
                busy: screen.controller.routeLoading
                onClicked: screen.controller.searchRoute()
            }
        }

        Item {
            anchors { left: parent.left; right: parent.right; top: routeBar.bottom; bottom: parent.bottom; topMargin: 12 }

            AppText {
                objectName: "routeError"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: screen.controller.hasRouteError
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screen.controller.routeError
                color: Colors.red
                font.pixelSize: 14
                font.bold: true
            }

            FailureNotice {
                objectName: "routeFailure"
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
                visible: screen.controller.hasRouteFailure && !screen.controller.hasRoute
                title: screen.controller.networkFailureTitle
                reason: screen.controller.routeFailureReason
                busy: screen.controller.routeLoading
                onRetry: screen.controller.retryRoute()
            }

            Column {
                objectName: "routePrompt"
                anchors.centerIn: parent
                visible: !screen.controller.hasRouteError && !screen.controller.hasRoute && !screen.controller.hasRouteFailure
                spacing: 8
                MaterialIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "route"; size: 48; color: Colors.dimText }
                AppText { anchors.horizontalCenter: parent.horizontalCenter; text: "ENTER DEP + ARR ICAO CODES"; color: Colors.dimText; font.pixelSize: 13; font.letterSpacing: 1 }
                AppText { anchors.horizontalCenter: parent.horizontalCenter; text: "VIEW ATC FREQUENCIES ALONG YOUR ROUTE"; color: Colors.dimText; font.pixelSize: 11; font.letterSpacing: 1 }
            }

            Flickable {
                id: routeResults
                objectName: "routeResults"
                anchors.fill: parent
                visible: !screen.controller.hasRouteError && screen.controller.hasRoute
                contentHeight: routeColumn.implicitHeight + 24
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                Column {
                    id: routeColumn
                    x: 12
                    width: routeResults.width - 24
                    spacing: 12

                    FailureNotice {
                        objectName: "routeFailureAbove"
                        width: parent.width
                        visible: screen.controller.hasRouteFailure
                        title: screen.controller.networkFailureTitle
                        reason: screen.controller.routeFailureReason
                        busy: screen.controller.routeLoading
                        onRetry: screen.controller.retryRoute()
                    }

                    AppText {
                        objectName: "routeAge"
                        width: parent.width
                        horizontalAlignment: Text.AlignRight
                        text: screen.controller.routeAgeText
                        color: Colors.named[screen.controller.routeAgeRole]
                        font.pixelSize: 11
                        font.letterSpacing: 1
                    }

                    Rectangle {
                        objectName: "routeSummary"
                        width: parent.width
                        height: 84
                        color: "transparent"
                        border.width: 1
                        border.color: Colors.tint(Colors.cyan, 0.3)
                        Row {
                            anchors.centerIn: parent
                            spacing: 32
                            Column {
                                AppText { anchors.horizontalCenter: parent.horizontalCenter; text: screen.controller.routeDeparture; color: Colors.green; font.pixelSize: 22; font.bold: true; font.letterSpacing: 2 }
                                AppText { anchors.horizontalCenter: parent.horizontalCenter; text: "DEPARTURE"; color: Colors.dimText; font.pixelSize: 10; font.letterSpacing: 1 }
                            }
                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                MaterialIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "flight"; size: 24; color: Colors.secondaryText; rotation: 90 }
                                AppText { objectName: "routeTotal"; anchors.horizontalCenter: parent.horizontalCenter; text: screen.controller.routeTotal; color: Colors.secondaryText; font.pixelSize: 11 }
                            }
                            Column {
                                AppText { anchors.horizontalCenter: parent.horizontalCenter; text: screen.controller.routeArrival; color: Colors.amber; font.pixelSize: 22; font.bold: true; font.letterSpacing: 2 }
                                AppText { anchors.horizontalCenter: parent.horizontalCenter; text: "ARRIVAL"; color: Colors.dimText; font.pixelSize: 10; font.letterSpacing: 1 }
                            }
                        }
                    }

                    ControllerSection {
                        objectName: "departureSection"
                        width: parent.width
                        title: screen.controller.departureTitle
                        titleColor: Colors.green
                        rows: screen.controller.departureControllers
                        emptyText: "No ATC online"
                    }
                    ControllerSection {
                        objectName: "enrouteSection"
                        width: parent.width
                        title: screen.controller.enrouteTitle
                        titleColor: Colors.cyan
                        rows: screen.controller.enrouteControllers
                        emptyText: "No enroute ATC online"
                    }
                    ControllerSection {
                        objectName: "arrivalSection"
                        width: parent.width
                        title: screen.controller.arrivalTitle
                        titleColor: Colors.amber
                        rows: screen.controller.arrivalControllers
                        emptyText: "No ATC online"
                    }
                }
            }
        }
    }
}
