import QtQuick
import Avilune

// One TAF period: change-type badge (and probability), validity, and the
// lines of the values it forecasts.
Rectangle {
    id: card
    required property string badge
    required property string badgeRole
    required property string probability
    required property string validity
    required property string windLine
    required property string visibilityLine
    required property string weatherLine
    required property string cloudLine
    readonly property color accent: Colors.named[badgeRole]

    implicitHeight: lines.implicitHeight + 16
    color: "transparent"
    border.width: 1
    border.color: Colors.border

    Rectangle { anchors { left: parent.left; top: parent.top; bottom: parent.bottom } width: 3; color: card.accent }

    Column {
        id: lines
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 12; rightMargin: 8; topMargin: 8 }
        spacing: 4
        Row {
            spacing: 8
            Badge { objectName: "periodBadge"; text: card.badge; accent: card.accent }
            Badge { visible: card.probability !== ""; text: card.probability; accent: Colors.secondaryText }
            AppText { anchors.verticalCenter: parent.verticalCenter; text: card.validity; color: Colors.dimText; font.pixelSize: 11 }
        }
        AppText { visible: text !== ""; text: card.windLine; font.pixelSize: 12 }
        AppText { visible: text !== ""; text: card.visibilityLine; font.pixelSize: 12 }
        AppText { visible: text !== ""; text: card.weatherLine; color: Colors.amber; font.bold: true; font.pixelSize: 12 }
        AppText { visible: text !== ""; width: parent.width; wrapMode: Text.Wrap; elide: Text.ElideNone; text: card.cloudLine; font.pixelSize: 12 }
    }
}
