pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Avilune

// METAR, decoded METAR, ATIS, TAF and SIGMET/AIRMET of one airport.
Rectangle {
    id: screen
    required property WeatherScreen controller
    color: Colors.background
    // Keys no control took scroll the results.
    Keys.onPressed: (event) => event.accepted = KeyboardScroll.scroll(results, event.key, event.modifiers)

    // Once the view sits in the window, so the focus reaches it.
    Timer { running: Theme.focusFirstField; interval: 0; onTriggered: icaoField.focusInput() }

    ScreenHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "WEATHER"
        switcher: screen.controller.switcher
        onBackClicked: screen.controller.back()
    }

    Row {
        id: inputBar
        anchors { left: parent.left; right: parent.right; top: header.bottom; margins: 12 }
        spacing: 8
        IcaoField {
            id: icaoField
            objectName: "icaoBox"
            inputName: "icaoField"
            width: inputBar.width - fetchButton.width - inputBar.spacing
            hint: "ICAO"
            label: "Airport ICAO code"
            fontPixelSize: 22
            letterSpacing: 6
            text: screen.controller.icao
            onEdited: (code) => screen.controller.icao = code
            onSubmitted: screen.controller.fetch()
        }
        AccentButton {
            id: fetchButton
            objectName: "fetchButton"
            height: 48
            text: "FETCH"
            busy: screen.controller.isLoading
            onClicked: screen.controller.fetch()
        }
    }

    Flow {
        id: quickPicks
        anchors { left: parent.left; right: parent.right; top: inputBar.bottom; margins: 12 }
        spacing: 8
        Repeater {
            model: screen.controller.flightPicks
            delegate: AccentButton {
                id: flightPickButton
                required property string role
                required property string icao
                required property string label
                objectName: "flightPick_" + role
                implicitWidth: 96
                height: 30
                fontSize: 11
                text: label
                accent: Colors.cyan
                onClicked: screen.controller.pick(flightPickButton.icao)
            }
        }
        Repeater {
            model: screen.controller.quickPicks
            delegate: AccentButton {
                id: pickButton
                required property string modelData
                objectName: "pick_" + modelData
                implicitWidth: 64
                height: 30
                fontSize: 11
                text: modelData
                accent: Colors.secondaryText
                onClicked: screen.controller.pick(pickButton.modelData)
            }
        }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: quickPicks.bottom; bottom: parent.bottom; topMargin: 12 }

        AppText {
            objectName: "weatherError"
            anchors.centerIn: parent
            width: parent.width - 48
            visible: screen.controller.hasError
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: screen.controller.errorText
            color: Colors.red
            font.pixelSize: 14
            font.bold: true
            font.letterSpacing: 1
        }

        FailureNotice {
            objectName: "weatherFailure"
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
            visible: screen.controller.hasFailure && !screen.controller.hasMetar
            title: screen.controller.failureTitle
            reason: screen.controller.failureReason
            busy: screen.controller.isLoading
            onRetry: screen.controller.retry()
        }

        Column {
            objectName: "weatherPrompt"
            anchors.centerIn: parent
            visible: !screen.controller.hasError && !screen.controller.hasMetar && !screen.controller.hasFailure
            spacing: 10
            MaterialIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "cloud_queue"; size: 48; color: Colors.dimText }
            AppText { anchors.horizontalCenter: parent.horizontalCenter; text: "ENTER ICAO CODE TO FETCH WEATHER"; color: Colors.dimText; font.pixelSize: 13; font.letterSpacing: 1 }
            AppText { anchors.horizontalCenter: parent.horizontalCenter; text: "METAR / TAF / ATIS / SIGMET"; color: Colors.dimText; font.pixelSize: 11; font.letterSpacing: 1 }
        }

        Flickable {
            id: results
            objectName: "weatherResults"
            anchors.fill: parent
            visible: !screen.controller.hasError && screen.controller.hasMetar
            contentHeight: resultColumn.implicitHeight + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: resultColumn
                x: 12
                width: results.width - 24
                spacing: 12

                FailureNotice {
                    objectName: "weatherFailureAbove"
                    width: parent.width
                    visible: screen.controller.hasFailure
                    title: screen.controller.failureTitle
                    reason: screen.controller.failureReason
                    busy: screen.controller.isLoading
                    onRetry: screen.controller.retry()
                }

                Rectangle {
                    id: banner
                    objectName: "categoryBanner"
                    width: parent.width
                    height: 48
                    readonly property color accent: Colors.named[screen.controller.categoryRole]
                    color: Colors.tint(accent, 0.1)
                    border.width: 2
                    border.color: accent
                    Row {
                        anchors.centerIn: parent
                        spacing: 12
                        Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 12; height: 12; radius: 6; color: banner.accent }
                        AppText {
                            objectName: "categoryText"
                            text: screen.controller.categoryText
                            color: banner.accent
                            font.pixelSize: 18
                            font.bold: true
                            font.letterSpacing: 2
                        }
                    }
                }

                AppText {
                    objectName: "metarAge"
                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    text: screen.controller.ageText
                    color: Colors.named[screen.controller.ageRole]
                    font.pixelSize: 11
                    font.letterSpacing: 1
                }

                SectionBox {
                    width: parent.width
                    title: "RAW METAR"
                    AppText {
                        objectName: "rawMetar"
                        width: parent.width
                        text: screen.controller.rawMetar
                        color: Colors.cyan
                        wrapMode: Text.Wrap
                        elide: Text.ElideNone
                        font.pixelSize: 13
                    }
                }

                SectionBox {
                    width: parent.width
                    title: "DECODED"
                    Repeater {
                        model: screen.controller.decodedRows
                        delegate: Item {
                            id: decodedRow
                            required property string label
                            required property string value
                            required property string valueRole
                            width: parent ? parent.width : 0
                            height: Math.max(rowLabel.implicitHeight, rowValue.implicitHeight)
                            AppText { id: rowLabel; width: 120; text: decodedRow.label; color: Colors.secondaryText; font.pixelSize: 12; font.letterSpacing: 1 }
                            AppText {
                                id: rowValue
                                objectName: "decoded_" + decodedRow.label
                                anchors { left: rowLabel.right; right: parent.right }
                                text: decodedRow.value
                                color: Colors.named[decodedRow.valueRole]
                                font.pixelSize: 13
                                font.bold: true
                                wrapMode: Text.Wrap
                                elide: Text.ElideNone
                            }
                        }
                    }
                }

                SectionBox {
                    objectName: "atisBox"
                    width: parent.width
                    visible: screen.controller.hasAtis
                    title: "VATSIM ATIS"
                    WeatherField { label: "STATION"; value: screen.controller.atisCallsign; valueColor: Colors.cyan; objectName: "atisStation" }
                    WeatherField { label: "FREQ"; value: screen.controller.atisFrequency; objectName: "atisFrequency" }
                    WeatherField { label: "CONTROLLER"; value: screen.controller.atisController; objectName: "atisController" }
                    Rectangle {
                        width: parent.width
                        height: atisLines.implicitHeight + 16
                        color: "transparent"
                        border.width: 1
                        border.color: Colors.tint(Colors.green, 0.3)
                        AppText {
                            id: atisLines
                            objectName: "atisText"
                            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8 }
                            text: screen.controller.atisText !== "" ? screen.controller.atisText : "No text ATIS available"
                            color: screen.controller.atisText !== "" ? Colors.green : Colors.dimText
                            wrapMode: Text.Wrap
                            elide: Text.ElideNone
                            font.pixelSize: 12
                        }
                    }
                }
                NoticeLine {
                    objectName: "noAtis"
                    width: parent.width
                    visible: !screen.controller.hasAtis
                    text: "NO VATSIM ATIS ONLINE FOR THIS STATION"
                }

                NoticeLine {
                    objectName: "noTaf"
                    width: parent.width
                    visible: !screen.controller.hasTaf
                    text: "NO TAF AVAILABLE"
                }
                SectionBox {
                    width: parent.width
                    visible: screen.controller.hasTaf
                    title: "TAF"
                    AppText {
                        objectName: "rawTaf"
                        width: parent.width
                        text: screen.controller.rawTaf
                        color: Colors.cyan
                        wrapMode: Text.Wrap
                        elide: Text.ElideNone
                        font.pixelSize: 13
                    }
                }
                SectionBox {
                    objectName: "tafDecoded"
                    width: parent.width
                    visible: screen.controller.hasTaf && screen.controller.tafPeriods.count > 0
                    title: "TAF DECODED"
                    spacing: 8
                    Repeater {
                        model: screen.controller.tafPeriods
                        delegate: TafPeriodCard { width: parent ? parent.width : 0 }
                    }
                }

                SectionBox {
                    objectName: "advisoriesBox"
                    width: parent.width
                    visible: screen.controller.advisories.count > 0
                    title: "SIGMET / AIRMET"
                    spacing: 8
                    Repeater {
                        model: screen.controller.advisories
                        delegate: AdvisoryCard { width: parent ? parent.width : 0 }
                    }
                }
                NoticeLine {
                    objectName: "noAdvisories"
                    width: parent.width
                    visible: screen.controller.advisories.count === 0
                    icon: "check_circle"
                    accent: Colors.green
                    text: "NO ACTIVE SIGMET / AIRMET"
                }
            }
        }
    }
}
