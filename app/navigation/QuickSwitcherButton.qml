import QtQuick
import QtQuick.Controls
import Avilune

// The switcher button and its drop-down of tools.
Rectangle {
    id: button
    objectName: "quickSwitcherButton"
    property QuickSwitcher switcher: null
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
        color: Colors.switcherIcon
    }

    PressArea {
        id: switcherPress
        objectName: "quickSwitcherPress"
        anchors.fill: parent
        name: "Switch tool"
        onClicked: {
            if (!button.switcher)
                return
            button.switcher.refresh()
            dropdown.returnFocus = switcherPress.activeFocus
            dropdown.open()
        }
    }

    Connections {
        target: button.switcher
        function onDropdownOpenChanged() {
            if (!button.switcher.dropdownOpen)
                dropdown.close()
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
        // Keyboard users land in the list.
        focus: true
        // Esc reaches the navigator, which closes the newest thing open.
        closePolicy: Popup.CloseOnPressOutside
        onOpened: {
            button.switcher.dropdownOpen = true
            // Opened from the keyboard, the keyboard lands on the first tool it can pick.
            if (returnFocus)
                toolList.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
        }
        // Opened from the keyboard, the focus comes back to the button.
        property bool returnFocus: false
        onClosed: {
            button.switcher.dropdownOpen = false
            if (returnFocus)
                switcherPress.forceActiveFocus(Qt.TabFocusReason)
        }

        // Top edge 4 points under the button, right edges aligned.
        readonly property point anchorPoint: {
            dropdown.visible
            return button.mapToItem(null, button.width, button.height)
        }
        x: anchorPoint.x - width
        y: anchorPoint.y + 4

        background: Rectangle {
            color: Colors.panel
            border.color: button.borderColor
            border.width: 1
        }

        // The open drop-down blocks the window's shortcuts; Esc and the back
        // key reach the navigator from here, which closes it first.
        Shortcut {
            enabled: dropdown.visible
            sequences: ["Esc", "Back"]
            onActivated: Navigator.systemBack()
        }

        // Plain content, not contentItem: ids there would defeat its deferred
        // creation. As the only item it still sizes the drop-down.
        Column {
            id: toolList
            // The arrows step through the list as Tab does, round at either end.
            Keys.onDownPressed: toolList.stepFocus(true)
            Keys.onUpPressed: toolList.stepFocus(false)
            function stepFocus(forward: bool) {
                const focused = toolList.Window.activeFocusItem
                if (focused)
                    focused.nextItemInFocusChain(forward).forceActiveFocus(Qt.TabFocusReason)
            }
            Repeater {
                model: button.switcher ? button.switcher.entries : null
                delegate: Column {
                    id: entry
                    required property string key
                    required property string label
                    required property string icon
                    required property bool current
                    required property bool saved
                    required property int index
                    // Ids outside a delegate resolve at run time; qmllint 6.4 cannot follow them.
                    readonly property QuickSwitcherButton owner: button // qmllint disable unqualified
                    readonly property Popup popup: dropdown // qmllint disable unqualified
                    width: 200
                    Rectangle {
                        visible: entry.index > 0
                        width: parent.width; height: 1
                        color: entry.owner.borderColor
                    }
                    Item {
                        objectName: "switcherEntry_" + entry.key
                        width: parent.width; height: 44
                        opacity: entry.current ? 0.4 : 1.0
                        readonly property color entryColor: entry.current ? entry.owner.dimColor : entry.owner.textColor
                        readonly property color iconColor: entry.current ? entry.owner.dimColor : Colors.green
                        MaterialIcon {
                            id: entryIcon
                            anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                            name: entry.icon
                            size: 18
                            color: parent.iconColor
                        }
                        AppText {
                            anchors { left: entryIcon.right; leftMargin: 12; verticalCenter: parent.verticalCenter }
                            text: entry.label
                            font.pixelSize: 12
                            font.bold: true
                            font.letterSpacing: 1
                            color: parent.entryColor
                        }
                        Rectangle {
                            objectName: "savedDot_" + entry.key
                            visible: entry.saved && !entry.current
                            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                            width: 6; height: 6; radius: 3
                            color: Colors.green
                        }
                        PressArea {
                            anchors.fill: parent
                            name: entry.label
                            enabled: !entry.current
                            onClicked: {
                                entry.popup.close()
                                entry.owner.switcher.select(entry.key)
                            }
                        }
                    }
                }
            }
            Rectangle { width: 200; height: 2; color: Colors.amber }
            Item {
                objectName: "switcherMainMenu"
                width: 200; height: 44
                MaterialIcon {
                    id: homeIcon
                    anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                    name: "home"
                    size: 18
                    color: Colors.amber
                }
                AppText {
                    anchors { left: homeIcon.right; leftMargin: 12; verticalCenter: parent.verticalCenter }
                    text: "MAIN MENU"
                    font.pixelSize: 12
                    font.bold: true
                    font.letterSpacing: 1
                    color: Colors.amber
                }
                PressArea {
                    anchors.fill: parent
                    name: "MAIN MENU"
                    onClicked: {
                        dropdown.close()
                        button.switcher.goToMainMenu()
                    }
                }
            }
        }
    }
}
