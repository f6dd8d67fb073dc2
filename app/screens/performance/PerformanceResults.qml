pragma ComponentBehavior: Bound
import QtQuick
import Avilune

// Speeds, distances, margin, the heaviest weight for the runway, the runway
// status and the notice of the last calculation.
Column {
    id: results
    required property PerformanceScreen controller

    spacing: 12

    PerformanceSectionLabel { text: "RESULTS" }

    Row {
        id: speeds
        width: results.width
        spacing: 8
        Repeater {
            model: results.controller.speedCards
            delegate: Rectangle {
                id: card
                required property var modelData
                required property int index
                objectName: "speedCard_" + index
                width: (speeds.width - speeds.spacing * (results.controller.speedCards.length - 1))
                       / results.controller.speedCards.length
                height: 104
                color: Colors.panel
                border.width: 1
                border.color: Colors.border
                Column {
                    anchors.centerIn: parent
                    spacing: 2
                    AppText {
                        objectName: "speedLabel_" + card.index
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: card.modelData.label
                        color: Colors.secondaryText
                        font.pixelSize: 12
                        font.bold: true
                        font.letterSpacing: 1
                    }
                    AppText {
                        objectName: "speedValue_" + card.index
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(implicitWidth, card.width - 8)
                        text: card.modelData.value
                        color: Colors.green
                        font.pixelSize: 32
                        font.bold: true
                    }
                    AppText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "KT"
                        color: Colors.dimText
                        font.pixelSize: 11
                        font.letterSpacing: 1
                    }
                }
            }
        }
    }

    Rectangle {
        width: results.width
        height: distances.implicitHeight
        color: Colors.panel
        border.width: 1
        border.color: Colors.border
        Column {
            id: distances
            width: parent.width
            PerformanceResultRow {
                width: parent.width
                label: "REQUIRED"
                valueName: "requiredValue"
                value: results.controller.requiredText
                valueColor: Colors.text
            }
            Rectangle { x: 12; width: parent.width - 24; height: 1; color: Colors.border }
            PerformanceResultRow {
                width: parent.width
                label: "AVAILABLE"
                valueName: "availableValue"
                value: results.controller.availableText
                valueColor: Colors.text
            }
            Rectangle { x: 12; width: parent.width - 24; height: 1; color: Colors.border }
            PerformanceResultRow {
                width: parent.width
                label: "MARGIN"
                valueName: "marginValue"
                value: results.controller.marginText
                valueColor: Colors.role(results.controller.marginRole)
            }
        }
    }

    Rectangle {
        width: results.width
        height: maxWeight.implicitHeight
        color: Colors.panel
        border.width: 1
        border.color: Colors.border
        PerformanceResultRow {
            id: maxWeight
            width: parent.width
            label: results.controller.maxWeightLabel
            labelName: "maxWeightLabel"
            valueName: "maxWeightValue"
            value: results.controller.maxWeightText
            valueColor: Colors.role(results.controller.maxWeightRole)
        }
    }

    Rectangle {
        id: status
        objectName: "statusBanner"
        readonly property color accent: Colors.role(results.controller.statusRole)
        width: results.width
        height: Math.max(48, statusContent.implicitHeight + 20)
        color: Colors.tint(accent, 0.1)
        border.width: 1
        border.color: accent
        Column {
            id: statusContent
            anchors.centerIn: parent
            width: parent.width - 24
            spacing: 4
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                MaterialIcon {
                    objectName: "statusIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    name: results.controller.statusIcon
                    size: 22
                    color: status.accent
                }
                AppText {
                    objectName: "statusText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: results.controller.statusText
                    color: status.accent
                    font.pixelSize: 15
                    font.bold: true
                    font.letterSpacing: 1
                }
            }
            AppText {
                objectName: "statusReason"
                width: parent.width
                visible: text.length > 0
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: results.controller.statusReason
                color: status.accent
                font.pixelSize: 12
                font.letterSpacing: 0.5
            }
        }
    }

    Rectangle {
        width: results.width
        height: notice.implicitHeight + 16
        color: "transparent"
        border.width: 1
        border.color: Colors.tint(Colors.amber, 0.4)
        AppText {
            id: notice
            objectName: "noticeText"
            anchors.centerIn: parent
            width: parent.width - 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: results.controller.notice
            color: Colors.amber
            font.pixelSize: 10
            font.bold: true
            font.letterSpacing: 1
        }
    }
}
