import QtQuick
import QtQuick.Controls

// The switcher button and its drop-down of tools.
Rectangle {
    id: button
    objectName: "quickSwitcherButton"
    property var switcher: null
    property color borderColor
    property color textColor
    property color dimColor

    width: 36; height: 36
    color: "transparent"
    border.color: borderColor
    border.width: 1

    MaterialIcon {
        anchors.centerIn: parent
        name: "apps"
        size: 20
        color: colors.night ? "#994444" : "#AAAAAA"
    }

    MouseArea {
        anchors.fill: parent
        onClicked: {
            if (!button.switcher)
                return
            button.switcher.refresh()
            dropdown.open()
        }
    }

    Popup {
        id: dropdown
        objectName: "quickSwitcherDropdown"
        parent: Overlay.overlay
        modal: true
        dim: false
        padding: 0
        width: 200
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape

        // Top edge 4 points under the button, right edges aligned.
        readonly property point anchorPoint: {
            dropdown.visible
            return button.mapToItem(null, button.width, button.height)
        }
        x: anchorPoint.x - width
        y: anchorPoint.y + 4

        background: Rectangle {
            color: colors.night ? "#1A0A0A" : "#1A1A1A"
            border.color: button.borderColor
            border.width: 1
        }

        contentItem: Column {
            Repeater {
                model: button.switcher ? button.switcher.entries : []
                delegate: Column {
                    width: 200
                    Rectangle {
                        visible: index > 0
                        width: parent.width; height: 1
                        color: button.borderColor
                    }
                    Item {
                        objectName: "switcherEntry_" + modelData.key
                        width: parent.width; height: 44
                        opacity: modelData.current ? 0.4 : 1.0
                        readonly property color entryColor: modelData.current ? button.dimColor : button.textColor
                        readonly property color iconColor: modelData.current ? button.dimColor : colors.green
                        MaterialIcon {
                            id: entryIcon
                            anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                            name: modelData.icon
                            size: 18
                            color: parent.iconColor
                        }
                        AppText {
                            anchors { left: entryIcon.right; leftMargin: 12; verticalCenter: parent.verticalCenter }
                            text: modelData.label
                            font.pixelSize: 12
                            font.bold: true
                            font.letterSpacing: 1
                            color: parent.entryColor
                        }
                        Rectangle {
                            objectName: "savedDot_" + modelData.key
                            visible: modelData.saved && !modelData.current
                            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                            width: 6; height: 6; radius: 3
                            color: colors.green
                        }
                        MouseArea {
                            anchors.fill: parent
                            enabled: !modelData.current
                            onClicked: {
                                dropdown.close()
                                button.switcher.select(modelData.key)
                            }
                        }
                    }
                }
            }
            Rectangle { width: 200; height: 2; color: colors.amber }
            Item {
                objectName: "switcherMainMenu"
                width: 200; height: 44
                MaterialIcon {
                    id: homeIcon
                    anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                    name: "home"
                    size: 18
                    color: colors.amber
                }
                AppText {
                    anchors { left: homeIcon.right; leftMargin: 12; verticalCenter: parent.verticalCenter }
                    text: "MAIN MENU"
                    font.pixelSize: 12
                    font.bold: true
                    font.letterSpacing: 1
                    color: colors.amber
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        dropdown.close()
                        button.switcher.goToMainMenu()
                    }
                }
            }
        }
    }
}
