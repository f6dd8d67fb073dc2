pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Avilune

Rectangle {
    id: screen
    required property PerformanceScreen controller
    // Keys no control took scroll the page.
    Keys.onPressed: (event) => event.accepted = KeyboardScroll.scroll(scroll, event.key, event.modifiers)
    color: Colors.background

    ScreenHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "PERFORMANCE"
        switcher: screen.controller.switcher
        onBackClicked: screen.controller.back()
    }

    Flickable {
        id: scroll
        objectName: "performanceScroll"
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        contentWidth: width
        contentHeight: content.implicitHeight + 32
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            // Full width on a phone; a readable column on a tablet.
            width: Math.min(scroll.width - 24, 720)
            x: (scroll.width - width) / 2
            y: 16
            spacing: 12

            PerformanceToggle {
                width: content.width
                namePrefix: "modeButton"
                labels: screen.controller.modeLabels
                accents: screen.controller.modeAccents
                selectedIndex: screen.controller.mode
                onPicked: (index) => screen.controller.selectMode(index)
            }

            PerformanceChips {
                width: content.width
                namePrefix: "aircraftChip"
                labels: screen.controller.aircraftNames
                selectedIndex: screen.controller.selectedAircraft
                onPicked: (index) => screen.controller.selectAircraft(index)
            }

            PerformanceSectionLabel { text: "AIRPORT & RUNWAY" }

            Row {
                id: airportBar
                width: content.width
                spacing: 8
                IcaoField {
                    objectName: "performanceAirport"
                    width: airportBar.width - loadAirportButton.width - fillButton.width - 2 * airportBar.spacing
                    hint: "ICAO"
                    label: "Airport ICAO code"
                    accent: Colors.cyan
                    text: screen.controller.runwayPicker.airportCode
                    onEdited: (code) => screen.controller.runwayPicker.airportCode = code
                    onSubmitted: screen.controller.loadAirport()
                }
                AccentButton {
                    id: loadAirportButton
                    objectName: "loadAirportButton"
                    width: 80
                    height: 48
                    text: "LOAD"
                    busy: screen.controller.runwayPicker.loading
                    onClicked: screen.controller.loadAirport()
                }
                AccentButton {
                    id: fillButton
                    objectName: "fillButton"
                    width: 80
                    height: 48
                    text: "FILL"
                    accent: Colors.green
                    onClicked: screen.controller.fill()
                }
            }
            AppText {
                objectName: "runwayPickerStatus"
                width: content.width
                visible: text !== ""
                wrapMode: Text.Wrap
                text: screen.controller.runwayPicker.statusText
                color: Colors.amber
                font.pixelSize: 12
                font.letterSpacing: 1
            }
            AppText {
                objectName: "runwayPickerAirport"
                width: content.width
                visible: text !== ""
                text: screen.controller.runwayPicker.airportText
                color: Colors.secondaryText
                font.pixelSize: 12
                font.letterSpacing: 1
            }
            Flow {
                width: content.width
                spacing: 8
                visible: screen.controller.runwayPicker.runways.count > 0
                Repeater {
                    model: screen.controller.runwayPicker.runways
                    delegate: AccentButton {
                        id: runwayChip
                        required property string ident
                        required property string detail
                        required property bool selected
                        objectName: "runwayChip_" + ident
                        width: content.width > 520 ? (content.width - 8) / 2 : content.width
                        height: 36
                        fontSize: 11
                        // The pick is marked in words as well: night mode has one hue.
                        text: (selected ? "● RWY " : "RWY ") + ident + "  " + detail
                        accent: selected ? Colors.green : Colors.secondaryText
                        onClicked: screen.controller.runwayPicker.pick(runwayChip.ident)
                    }
                }
            }

            PerformanceSectionLabel { text: "INPUT" }

            Row {
                spacing: 12
                PerformanceField {
                    width: (content.width - 12) / 2
                    label: "WEIGHT (KG)"
                    fieldName: "weightField"
                    value: screen.controller.weightText
                    source: screen.controller.weightSource
                    onEdited: (text) => screen.controller.weightText = text
                }
                PerformanceField {
                    width: (content.width - 12) / 2
                    label: "RWY ELEV (FT)"
                    fieldName: "elevationField"
                    value: screen.controller.elevationText
                    source: screen.controller.elevationSource
                    onEdited: (text) => screen.controller.elevationText = text
                }
            }

            Row {
                spacing: 12
                PerformanceField {
                    width: (content.width - 12) / 2
                    label: "TEMP (°C)"
                    fieldName: "temperatureField"
                    value: screen.controller.temperatureText
                    source: screen.controller.temperatureSource
                    onEdited: (text) => screen.controller.temperatureText = text
                }
                PerformanceField {
                    width: (content.width - 12) / 2
                    label: "QNH (hPa)"
                    fieldName: "qnhField"
                    value: screen.controller.qnhText
                    source: screen.controller.qnhSource
                    onEdited: (text) => screen.controller.qnhText = text
                }
            }

            Row {
                spacing: 12
                PerformanceField {
                    id: windField
                    width: (content.width - 12) / 2
                    label: "WIND (KT)"
                    fieldName: "windField"
                    value: screen.controller.windText
                    source: screen.controller.windSource
                    onEdited: (text) => screen.controller.windText = text
                }
                // Level with the wind field, below the height of its label.
                PerformanceToggle {
                    y: windField.boxBottom - height
                    width: (content.width - 12) / 2
                    namePrefix: "windButton"
                    labels: screen.controller.windLabels
                    accents: screen.controller.windAccents
                    selectedIndex: screen.controller.wind
                    onPicked: (index) => screen.controller.selectWind(index)
                }
            }

            AppText {
                objectName: "windNote"
                width: content.width
                visible: text !== ""
                text: screen.controller.windNote
                color: Colors.amber
                font.pixelSize: 11
                font.letterSpacing: 1
            }

            PerformanceSectionLabel { text: "FLAP SETTING" }

            PerformanceChips {
                width: content.width
                namePrefix: "flapChip"
                labels: screen.controller.flapLabels
                selectedIndex: screen.controller.selectedFlap
                onPicked: (index) => screen.controller.selectFlap(index)
            }

            PerformanceField {
                width: content.width
                label: "RUNWAY LENGTH (M)"
                fieldName: "runwayField"
                value: screen.controller.runwayText
                source: screen.controller.runwaySource
                onEdited: (text) => screen.controller.runwayText = text
            }

            Rectangle {
                objectName: "calculateButton"
                width: content.width
                height: 48
                color: "transparent"
                border.width: 1
                border.color: Colors.cyan
                AppText {
                    anchors.centerIn: parent
                    text: "CALCULATE"
                    color: Colors.cyan
                    font.pixelSize: 15
                    font.bold: true
                    font.letterSpacing: 2
                }
                PressArea { anchors.fill: parent; name: "Calculate"; onClicked: screen.controller.calculate() }
            }

            PerformanceResults {
                objectName: "resultsBlock"
                width: content.width
                visible: screen.controller.hasResult
                controller: screen.controller
            }
        }
    }
}
