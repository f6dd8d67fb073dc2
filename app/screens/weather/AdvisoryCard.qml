import QtQuick
import Avilune

// One SIGMET or AIRMET: severity and hazard, altitudes, validity, raw text.
Rectangle {
    id: card
    required property string severity
    required property string severityRole
    required property string hazard
    required property string altitudeRange
    required property string validity
    required property string rawText
    readonly property color accent: Colors.named[severityRole]

    implicitHeight: lines.implicitHeight + 16
    color: "transparent"
    border.width: 1
    border.color: Colors.border

    Rectangle { anchors { left: parent.left; top: parent.top; bottom: parent.bottom } width: 3; color: card.accent }

    Column {
        id: lines
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 12; rightMargin: 8; topMargin: 8 }
        spacing: 6
        Row {
            spacing: 8
            Badge { objectName: "severityBadge"; text: card.severity; accent: card.accent }
            Badge { text: card.hazard; accent: Colors.cyan }
            AppText { anchors.verticalCenter: parent.verticalCenter; visible: text !== ""; text: card.altitudeRange; color: Colors.secondaryText; font.pixelSize: 11 }
        }
        AppText { visible: text !== ""; text: card.validity; color: Colors.dimText; font.pixelSize: 11 }
        Rectangle {
            visible: card.rawText !== ""
            width: parent.width
            height: raw.implicitHeight + 12
            color: Colors.panel
            border.width: 1
            border.color: Colors.border
            AppText {
                id: raw
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 6 }
                text: card.rawText
                color: Colors.secondaryText
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                font.pixelSize: 11
            }
        }
    }
}
