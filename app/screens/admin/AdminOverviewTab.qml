pragma ComponentBehavior: Bound

import QtQuick
import Avilune

// Statistics and the recent activity.
Flickable {
    id: tab
    required property AdminScreen controller
    objectName: "overviewTab"
    contentHeight: overview.implicitHeight + 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    Column {
        id: overview
        x: 16; y: 16
        width: tab.width - 32
        spacing: 16

        Row {
            width: parent.width
            spacing: 10
            Repeater {
                model: tab.controller.quickStats
                delegate: Rectangle {
                    id: quickStat
                    required property string label
                    required property string value
                    required property string accent
                    readonly property color tone: Colors.named[accent]
                    width: (overview.width - 20) / 3
                    height: 78
                    color: Colors.panel
                    border.width: 1
                    border.color: Colors.border
                    Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 2; color: quickStat.tone }
                    Column {
                        anchors.centerIn: parent
                        spacing: 4
                        AppText {
                            objectName: "quickStat_" + quickStat.label
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: quickStat.value
                            color: quickStat.tone
                            font.pixelSize: 24
                            font.bold: true
                        }
                        AppText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: quickStat.label
                            color: quickStat.tone
                            opacity: 0.7
                            font.pixelSize: 9
                            font.letterSpacing: 1
                        }
                    }
                }
            }
        }

        AdminSection { width: overview.width; title: "USER STATS"; rows: tab.controller.userStats }
        AdminSection { width: overview.width; title: "GROWTH & ENGAGEMENT"; rows: tab.controller.growthStats }

        Rectangle {
            width: parent.width
            height: activityColumn.implicitHeight + 24
            color: Colors.panel
            border.width: 1
            border.color: Colors.border
            Column {
                id: activityColumn
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
                spacing: 8
                AppText { text: "RECENT ACTIVITY"; color: Colors.dimText; font.pixelSize: 11; font.bold: true; font.letterSpacing: 2 }
                AppText {
                    visible: tab.controller.recentActivity.count === 0
                    text: "No activity recorded yet"
                    color: Colors.dimText
                    font.pixelSize: 12
                }
                Repeater {
                    model: tab.controller.recentActivity
                    delegate: Item {
                        id: recentEntry
                        required property string action
                        required property string color
                        required property string actor
                        required property bool hasTarget
                        required property string target
                        required property string time
                        readonly property color tone: Colors.named[color]
                        width: activityColumn.width
                        height: 30
                        Rectangle { width: 2; height: parent.height; color: recentEntry.tone }
                        AdminBadge {
                            id: recentBadge
                            anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
                            text: recentEntry.action
                            tone: recentEntry.tone
                        }
                        AppText {
                            anchors { left: recentBadge.right; leftMargin: 8; right: recentTime.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                            text: recentEntry.actor + (recentEntry.hasTarget ? " -> " + recentEntry.target : "")
                            color: Colors.text
                            font.pixelSize: 12
                        }
                        AppText {
                            id: recentTime
                            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                            text: recentEntry.time
                            color: Colors.dimText
                            font.pixelSize: 10
                        }
                    }
                }
            }
        }
    }
}
