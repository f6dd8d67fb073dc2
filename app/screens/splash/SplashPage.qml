import QtQuick
import Avilune

// The start-up screen. Fixed colours: the night palette does not apply here.
Rectangle {
    id: screen
    required property SplashScreen controller
    color: Colors.fixedBackground

    Item {
        id: content
        anchors.fill: parent
        NumberAnimation on opacity { from: 0; to: 1; duration: 600; easing.type: Easing.InQuad }

        Rectangle {
            id: header
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 52
            color: Colors.fixedPanel
            Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Colors.fixedBorder }
            AppText {
                anchors.centerIn: parent
                text: "ELECTRONIC FLIGHT BAG"
                color: Colors.fixedText
                font.pixelSize: 14
                font.bold: true
                font.letterSpacing: 3
            }
        }

        Column {
            anchors { centerIn: middle }
            spacing: 0

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.max(nameColumn.implicitWidth, 200) + 64
                height: nameColumn.implicitHeight + 48
                color: "transparent"
                border.color: Colors.fixedBorder
                border.width: 1
                Column {
                    id: nameColumn
                    anchors.centerIn: parent
                    spacing: 14
                    AppText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Avilune"
                        color: Colors.fixedText
                        font.pixelSize: 36
                        font.bold: true
                        font.letterSpacing: 6
                    }
                    Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 200; height: 1; color: Colors.fixedBorder }
                    AppText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "CHECKLIST MANAGEMENT SYSTEM"
                        color: Colors.fixedSecondaryText
                        font.pixelSize: 12
                        font.letterSpacing: 2
                    }
                }
            }

            Item { width: 1; height: 48 }

            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 320
                spacing: 16

                Rectangle {
                    id: bar
                    objectName: "progressBar"
                    width: parent.width
                    height: 6
                    color: "transparent"
                    border.color: Colors.fixedBorder
                    border.width: 1
                    Rectangle {
                        objectName: "progressFill"
                        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                        width: bar.width * screen.controller.progress
                        color: screen.controller.hasError ? Colors.fixedAmber : Colors.fixedGreen
                        Behavior on width { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
                    }
                }

                Item {
                    width: parent.width
                    height: statusLabel.implicitHeight
                    AppText {
                        id: statusLabel
                        objectName: "statusText"
                        anchors.left: parent.left
                        width: parent.width - percentLabel.implicitWidth - 12
                        text: screen.controller.statusText
                        color: screen.controller.hasError ? Colors.fixedAmber : Colors.fixedGreen
                        font.pixelSize: 12
                        font.letterSpacing: 1
                    }
                    AppText {
                        id: percentLabel
                        objectName: "percentText"
                        anchors.right: parent.right
                        text: screen.controller.percentText
                        color: Colors.fixedSecondaryText
                        font.pixelSize: 12
                    }
                }

                AppText {
                    objectName: "offlineNotice"
                    visible: screen.controller.hasError
                    text: "USING OFFLINE DATA"
                    color: Colors.fixedDimText
                    font.pixelSize: 11
                    font.letterSpacing: 1
                }
            }
        }

        Item {
            id: middle
            anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: footer.top }
        }

        Rectangle {
            id: footer
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: footerColumn.implicitHeight + 32
            color: Colors.fixedBackground
            Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 1; color: Colors.fixedBorder }
            Column {
                id: footerColumn
                anchors.centerIn: parent
                spacing: 4
                AppText { anchors.horizontalCenter: parent.horizontalCenter; text: "DEVELOPED BY"; color: Colors.fixedDimText; font.pixelSize: 10; font.letterSpacing: 2 }
                AppText { anchors.horizontalCenter: parent.horizontalCenter; text: screen.controller.developerName; color: Colors.fixedText; font.pixelSize: 13; font.bold: true; font.letterSpacing: 1 }
                AppText { anchors.horizontalCenter: parent.horizontalCenter; text: screen.controller.versionLabel; color: Colors.fixedDimText; font.pixelSize: 10 }
            }
        }
    }

    UpdateDialog { dialog: screen.controller.updateDialog }
}
