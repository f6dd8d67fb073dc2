pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Avilune

Rectangle {
    id: screen
    required property SimbriefScreen controller
    color: Colors.background
    // Keys no control took scroll the plan.
    Keys.onPressed: (event) => event.accepted = KeyboardScroll.scroll(plan, event.key, event.modifiers)

    ScreenHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "SIMBRIEF OFP"
        titleSize: Theme.headingSmall
        switcher: screen.controller.switcher
        onBackClicked: screen.controller.back()
        MaterialIcon {
            objectName: "refreshButton"
            width: 40; height: 40
            name: "refresh"
            size: 24
            enabled: screen.controller.canRefresh
            color: enabled ? Colors.text : Colors.border
            PressArea { anchors.fill: parent; name: "Refresh"; onClicked: screen.controller.load() }
        }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }

        ProgressSpinner {
            objectName: "loadingIndicator"
            anchors.centerIn: parent
            visible: screen.controller.body === "loading"
            color: Colors.cyan
            size: 36
            lineWidth: 3
        }

        Flickable {
            id: entry
            objectName: "pilotIdView"
            anchors.fill: parent
            visible: screen.controller.body === "entry"
            contentWidth: width
            contentHeight: Math.max(height, entryColumn.implicitHeight + 48)
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: entryColumn
                width: Math.min(entry.width - 48, 420)
                x: (entry.width - width) / 2
                y: Math.max(24, (entry.height - implicitHeight) / 2)
                spacing: 16

                MaterialIcon {
                    objectName: "takeoffIcon"
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "flight_takeoff"
                    size: 64
                    color: Colors.cyan
                }
                AppText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "SIMBRIEF INTEGRATION"
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 12
                    font.pixelSize: Theme.headingMedium
                    font.bold: true
                    font.letterSpacing: 2
                }
                AppText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    elide: Text.ElideNone
                    text: "Enter your SimBrief Pilot ID to load\nyour latest flight plan."
                    color: Colors.dimText
                    font.pixelSize: Theme.secondarySize
                }
                Rectangle {
                    width: parent.width
                    height: 52
                    color: "transparent"
                    border.width: 1
                    border.color: Colors.border

                    TextField {
                        id: pilotIdField
                        objectName: "pilotIdField"
                        Accessible.name: "SimBrief Pilot ID"
                        anchors { fill: parent; margins: 1 }
                        leftPadding: 12
                        rightPadding: 12
                        horizontalAlignment: TextInput.AlignHCenter
                        verticalAlignment: TextInput.AlignVCenter
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.headingSmall
                        font.letterSpacing: 2
                        color: Colors.text
                        selectionColor: Colors.cyan
                        selectedTextColor: Colors.background
                        // A number pad where the platform has one; any text is taken.
                        inputMethodHints: Qt.ImhPreferNumbers | Qt.ImhNoPredictiveText
                        background: Item {}
                        text: screen.controller.pilotIdInput
                        focus: Theme.focusFirstField
                        onTextEdited: screen.controller.pilotIdInput = text
                        onAccepted: screen.controller.load()

                        FieldHint {
                            field: pilotIdField
                            text: "PILOT ID"
                            color: Colors.secondaryText
                        }
                    }
                }
                AppText {
                    objectName: "pilotIdError"
                    width: parent.width
                    visible: screen.controller.hasError
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    elide: Text.ElideNone
                    text: screen.controller.errorMessage
                    color: Colors.red
                    font.pixelSize: Theme.secondarySize
                }
                Rectangle {
                    id: loadButton
                    objectName: "loadButton"
                    width: parent.width
                    height: 48
                    color: loadArea.pressed ? Colors.tint(Colors.cyan, 0.1) : "transparent"
                    border.width: 1
                    border.color: Colors.cyan
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: "Load OFP"
                    Accessible.focusable: true
                    Accessible.onPressAction: screen.controller.load()
                    Keys.onReturnPressed: screen.controller.load()
                    Keys.onEnterPressed: screen.controller.load()
                    Keys.onSpacePressed: screen.controller.load()
                    FocusFrame {}
                    AppText {
                        anchors.centerIn: parent
                        text: "LOAD OFP"
                        color: Colors.cyan
                        font.pixelSize: Theme.bodySize
                        font.bold: true
                        font.letterSpacing: 2
                    }
                    MouseArea { id: loadArea; anchors.fill: parent; onClicked: screen.controller.load() }
                }
                AppText {
                    objectName: "pilotIdHint"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    elide: Text.ElideNone
                    text: screen.controller.siteHint
                    color: Colors.secondaryText
                    font.pixelSize: Theme.smallSize
                }

                // A flight without SimBrief: DEP and DEST reach every tool.
                Column {
                    objectName: "typedFlight"
                    width: parent.width
                    spacing: 8
                    topPadding: 8
                    AppText {
                        text: "FLIGHT WITHOUT SIMBRIEF"
                        color: Colors.secondaryText
                        font.pixelSize: Theme.smallSize
                        font.letterSpacing: 1
                    }
                    Row {
                        width: parent.width
                        spacing: 8
                        IcaoField {
                            objectName: "typedDeparture"
                            width: (parent.width - parent.spacing) / 2
                            hint: "DEP"
                            label: "Departure ICAO code"
                            accent: Colors.green
                            text: screen.controller.typedDeparture
                            onEdited: (code) => screen.controller.typedDeparture = code
                            onSubmitted: screen.controller.setTypedFlight()
                        }
                        IcaoField {
                            objectName: "typedDestination"
                            width: (parent.width - parent.spacing) / 2
                            hint: "DEST"
                            label: "Destination ICAO code"
                            accent: Colors.green
                            text: screen.controller.typedDestination
                            onEdited: (code) => screen.controller.typedDestination = code
                            onSubmitted: screen.controller.setTypedFlight()
                        }
                    }
                    AppText {
                        objectName: "typedFlightError"
                        width: parent.width
                        visible: screen.controller.typedFlightError !== ""
                        wrapMode: Text.Wrap
                        text: screen.controller.typedFlightError
                        color: Colors.red
                        font.pixelSize: Theme.secondarySize
                    }
                    AccentButton {
                        objectName: "setFlightButton"
                        width: parent.width
                        height: 40
                        text: "SET FLIGHT"
                        accent: Colors.green
                        onClicked: screen.controller.setTypedFlight()
                    }
                    AppText {
                        objectName: "currentFlight"
                        width: parent.width
                        visible: screen.controller.hasFlight
                        horizontalAlignment: Text.AlignHCenter
                        text: "CURRENT FLIGHT  " + screen.controller.flightText
                        color: Colors.cyan
                        font.pixelSize: Theme.secondarySize
                        font.letterSpacing: 1
                    }
                    AccentButton {
                        objectName: "clearFlightButton"
                        visible: screen.controller.hasFlight
                        width: parent.width
                        height: 36
                        fontSize: 12
                        text: "CLEAR FLIGHT"
                        accent: Colors.secondaryText
                        onClicked: screen.controller.clearFlight()
                    }
                }
            }
        }

        Flickable {
            id: plan
            objectName: "planView"
            anchors.fill: parent
            visible: screen.controller.body === "plan"
            contentWidth: width
            contentHeight: planColumn.implicitHeight + 32
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: planColumn
                // Full width on a phone; a readable column on a tablet.
                width: Math.min(plan.width - 24, 720)
                x: (plan.width - width) / 2
                y: 16
                spacing: 12

                FailureNotice {
                    objectName: "planRefreshFailure"
                    width: planColumn.width
                    visible: screen.controller.hasRefreshFailure
                    title: "COULD NOT REFRESH THE FLIGHT PLAN"
                    reason: screen.controller.errorMessage
                    busy: screen.controller.isLoading
                    onRetry: screen.controller.load()
                }

                AppText {
                    objectName: "planAge"
                    width: planColumn.width
                    horizontalAlignment: Text.AlignRight
                    text: screen.controller.planAgeText
                    color: Colors.secondaryText
                    font.pixelSize: 11
                    font.letterSpacing: 1
                }

                SimbriefSection {
                    objectName: "routeSection"
                    width: planColumn.width
                    title: "ROUTE"

                    Item {
                        width: parent.width
                        height: Math.max(departure.implicitHeight, destination.implicitHeight)
                        SimbriefAirport {
                            id: departure
                            anchors.left: parent.left
                            width: (parent.width - 48) / 2
                            namePrefix: "origin"
                            code: screen.controller.originIcao
                            name: screen.controller.originName
                            onActivated: screen.controller.openWeather(screen.controller.originIcao)
                        }
                        MaterialIcon {
                            anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 4 }
                            text: "\ue5c8" // arrow_forward
                            size: 24
                            color: Colors.secondaryText
                        }
                        SimbriefAirport {
                            id: destination
                            anchors.right: parent.right
                            width: (parent.width - 48) / 2
                            namePrefix: "destination"
                            code: screen.controller.destinationIcao
                            name: screen.controller.destinationName
                            onActivated: screen.controller.openWeather(screen.controller.destinationIcao)
                        }
                    }
                    AccentButton {
                        objectName: "alternateWeather"
                        visible: screen.controller.alternateIcao !== ""
                        width: parent.width
                        height: 36
                        fontSize: 12
                        text: "ALTN " + screen.controller.alternateIcao + "  WEATHER"
                        accent: Colors.amber
                        onClicked: screen.controller.openWeather(screen.controller.alternateIcao)
                    }
                    Rectangle {
                        width: parent.width
                        height: routeText.implicitHeight + 20
                        color: "transparent"
                        border.width: 1
                        border.color: Colors.border
                        AppText {
                            id: routeText
                            objectName: "routeText"
                            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 10 }
                            wrapMode: Text.Wrap
                            elide: Text.ElideNone
                            text: screen.controller.routeText
                            color: Colors.secondaryText
                            font.pixelSize: Theme.secondarySize
                            lineHeight: 1.2
                        }
                    }
                }

                SimbriefSection {
                    objectName: "flightInfoSection"
                    width: planColumn.width
                    title: "FLIGHT INFO"
                    Repeater {
                        model: screen.controller.flightInfoRows
                        delegate: SimbriefPlanRow { width: planColumn.width - 24 }
                    }
                }

                SimbriefSection {
                    objectName: "fuelSection"
                    width: planColumn.width
                    title: screen.controller.fuelTitle
                    Repeater {
                        model: screen.controller.fuelRows
                        delegate: SimbriefPlanRow { width: planColumn.width - 24 }
                    }
                }

                SimbriefSection {
                    objectName: "weightsSection"
                    width: planColumn.width
                    title: screen.controller.weightsTitle
                    Repeater {
                        model: screen.controller.weightRows
                        delegate: SimbriefPlanRow { width: planColumn.width - 24 }
                    }
                }

                AppText {
                    id: changeLink
                    objectName: "changePilotIdButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    topPadding: 4
                    bottomPadding: 4
                    text: "CHANGE PILOT ID"
                    color: Colors.dimText
                    font.pixelSize: Theme.smallSize
                    font.underline: true
                    font.letterSpacing: 1
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: "Change Pilot ID"
                    Accessible.focusable: true
                    Accessible.onPressAction: screen.controller.changePilotId()
                    Keys.onReturnPressed: screen.controller.changePilotId()
                    Keys.onEnterPressed: screen.controller.changePilotId()
                    Keys.onSpacePressed: screen.controller.changePilotId()
                    FocusFrame {}
                    MouseArea { anchors.fill: parent; onClicked: screen.controller.changePilotId() }
                }
            }
        }
    }
}
