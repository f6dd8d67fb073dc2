import QtQuick
import QtQuick.Controls
import Avilune

// The airport tab's results: the controllers box as a list (so a refresh
// repaints only the rows that changed), with its title as the list's header
// and the traffic, METAR and ATIS boxes as its footer. Qt 6.4 cannot create
// a list's header and footer from bound components, so this file is not
// bound and qmllint cannot follow the root id into them.
// qmllint disable unqualified
ListView {
    id: controllerList
    required property VatsimInfoScreen controller
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: controllerList.controller.controllers
    ScrollBar.vertical: ScrollBar {}

    header: Rectangle {
        width: controllerList.width
        // Whether the airport has controllers is said only from the network's answer.
        height: controllerList.controller.hasFeed ? 33 : 0
        visible: controllerList.controller.hasFeed
        color: Colors.panel
        border.width: 1
        border.color: Colors.border
        AppText {
            objectName: "controllersTitle"
            anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
            text: controllerList.controller.controllersTitle
            font.pixelSize: 12
            font.bold: true
            font.letterSpacing: 2
        }
    }

    delegate: Item {
        id: row
        required property string callsign
        required property string facility
        required property string facilityRole
        required property string name
        required property string frequency
        width: controllerList.width
        height: entry.implicitHeight + 4
        Rectangle { anchors { left: parent.left; top: parent.top; bottom: parent.bottom } width: 1; color: Colors.border }
        Rectangle { anchors { right: parent.right; top: parent.top; bottom: parent.bottom } width: 1; color: Colors.border }
        ControllerLine {
            id: entry
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 10; rightMargin: 10 }
            callsign: row.callsign
            facility: row.facility
            facilityRole: row.facilityRole
            name: row.name
            frequency: row.frequency
        }
    }

    footer: Column {
        width: controllerList.width
        spacing: 12
        Rectangle {
            width: parent.width
            visible: controllerList.controller.hasFeed
            height: controllerList.controller.controllers.count === 0 ? 36 : 10
            color: "transparent"
            Rectangle { anchors { left: parent.left; top: parent.top; bottom: parent.bottom } width: 1; color: Colors.border }
            Rectangle { anchors { right: parent.right; top: parent.top; bottom: parent.bottom } width: 1; color: Colors.border }
            Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Colors.border }
            AppText {
                objectName: "noControllers"
                visible: controllerList.controller.controllers.count === 0
                anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
                text: "No controllers online"
                color: Colors.dimText
                font.pixelSize: 12
            }
        }

        SectionBox {
            objectName: "trafficBox"
            width: parent.width
            visible: controllerList.controller.hasTraffic
            title: "TRAFFIC"
            Row {
                spacing: 8
                TrafficChip { objectName: "departuresChip"; label: "DEP"; count: controllerList.controller.departures; accent: Colors.green }
                TrafficChip { objectName: "arrivalsChip"; label: "ARR"; count: controllerList.controller.arrivals; accent: Colors.amber }
            }
            Repeater {
                model: controllerList.controller.pilots
                delegate: PilotLine { width: parent ? parent.width : 0 }
            }
        }

        SectionBox {
            objectName: "metarBox"
            width: parent.width
            visible: controllerList.controller.hasMetar
            title: "METAR"
            AppText {
                objectName: "airportMetar"
                width: parent.width
                text: controllerList.controller.metar
                color: Colors.cyan
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                font.pixelSize: 12
            }
        }

        SectionBox {
            objectName: "airportAtisBox"
            width: parent.width
            visible: controllerList.controller.hasAtis
            title: controllerList.controller.atisTitle
            WeatherField { label: "FREQ"; value: controllerList.controller.atisFrequency }
            WeatherField { label: "CONTROLLER"; value: controllerList.controller.atisName }
            Rectangle {
                width: parent.width
                height: atisLines.implicitHeight + 16
                color: "transparent"
                border.width: 1
                border.color: Colors.tint(Colors.green, 0.3)
                AppText {
                    id: atisLines
                    objectName: "airportAtisText"
                    anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8 }
                    text: controllerList.controller.atisText !== "" ? controllerList.controller.atisText : "No text ATIS"
                    color: controllerList.controller.atisText !== "" ? Colors.green : Colors.dimText
                    wrapMode: Text.Wrap
                    elide: Text.ElideNone
                    font.pixelSize: 12
                }
            }
        }
        Item { width: 1; height: 12 }
    }
}
