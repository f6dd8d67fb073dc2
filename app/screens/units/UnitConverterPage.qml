import QtQuick
import QtQuick.Controls
import Avilune

Rectangle {
    id: screen
    required property UnitConverterScreen controller
    // Keys no control took scroll the page.
    Keys.onPressed: (event) => event.accepted = KeyboardScroll.scroll(results, event.key, event.modifiers)
    color: Colors.background

    // Once the view sits in the window, so the focus reaches it.
    Timer { running: Theme.focusFirstField; interval: 0; onTriggered: field.forceActiveFocus() }

    ScreenHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "UNIT CONVERTER"
        switcher: screen.controller.switcher
        onBackClicked: screen.controller.back()
    }

    ListView {
        id: tabs
        objectName: "categoryTabs"
        anchors { left: parent.left; right: parent.right; top: header.bottom; topMargin: 12 }
        leftMargin: 12
        rightMargin: 12
        height: 36
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: screen.controller.categoryLabels
        delegate: Rectangle {
            id: tab
            required property string modelData
            required property int index
            objectName: "categoryTab_" + tab.index
            // Ids outside a delegate resolve at run time; qmllint 6.4 cannot follow them.
            readonly property bool selected: tab.index === screen.controller.selectedCategory // qmllint disable unqualified
            width: tabLabel.implicitWidth + 24
            height: 36
            color: selected ? Qt.rgba(Colors.amber.r, Colors.amber.g, Colors.amber.b, 0.1) : "transparent"
            border.width: 1
            border.color: selected ? Colors.amber : Colors.border
            AppText {
                id: tabLabel
                anchors.centerIn: parent
                text: tab.modelData
                font.pixelSize: 12
                font.letterSpacing: 1
                font.bold: parent.selected
                color: parent.selected ? Colors.amber : Colors.secondaryText
            }
            PressArea {
                anchors.fill: parent
                name: tab.modelData
                role: Accessible.PageTab
                checkable: true
                checked: tab.selected
                onClicked: screen.controller.selectCategory(tab.index) // qmllint disable unqualified
            }
        }

        // A mouse wheel or touchpad scrolls the row sideways, whichever way it turns.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            Accessible.ignored: true
            onWheel: (wheel) => {
                const pixels = wheel.pixelDelta.x !== 0 || wheel.pixelDelta.y !== 0
                const step = pixels ? (wheel.pixelDelta.x !== 0 ? wheel.pixelDelta.x : wheel.pixelDelta.y)
                                    : (wheel.angleDelta.x !== 0 ? wheel.angleDelta.x : wheel.angleDelta.y) / 2
                const first = tabs.originX - tabs.leftMargin
                const last = tabs.originX + tabs.contentWidth + tabs.rightMargin - tabs.width
                tabs.contentX = Math.max(first, Math.min(last, tabs.contentX - step))
            }
        }
    }

    // Shades at the ends of the tab row say that more tabs lie beyond.
    component MoreTabs: Rectangle {
        id: shade
        property bool atLeft: false
        width: 36
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: shade.atLeft ? Colors.background : Colors.tint(Colors.background, 0) }
            GradientStop { position: 1; color: shade.atLeft ? Colors.tint(Colors.background, 0) : Colors.background }
        }
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            x: shade.atLeft ? 0 : shade.width - width
            name: shade.atLeft ? "chevron_left" : "chevron_right"
            size: 20
            color: Colors.amber
        }
    }
    MoreTabs {
        objectName: "moreTabsBefore"
        atLeft: true
        anchors { left: tabs.left; top: tabs.top; bottom: tabs.bottom }
        visible: !tabs.atXBeginning
    }
    MoreTabs {
        objectName: "moreTabsAfter"
        anchors { right: tabs.right; top: tabs.top; bottom: tabs.bottom }
        visible: !tabs.atXEnd
    }

    Rectangle {
        id: inputBox
        anchors { left: parent.left; right: parent.right; top: tabs.bottom; margins: 12; topMargin: 16 }
        height: 72
        color: "transparent"
        // The focused field stands out in full cyan.
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? Colors.cyan : Qt.rgba(Colors.cyan.r, Colors.cyan.g, Colors.cyan.b, 0.5)

        TextField {
            id: field
            objectName: "valueField"
            Accessible.name: "Value"
            anchors { left: parent.left; right: unitButton.left; top: parent.top; bottom: parent.bottom; margins: 1 }
            horizontalAlignment: TextInput.AlignHCenter
            verticalAlignment: TextInput.AlignVCenter
            font.family: Theme.fontFamily
            font.pixelSize: 28
            color: Colors.text
            selectionColor: Colors.cyan
            selectedTextColor: Colors.background
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            background: Item {}
            text: screen.controller.input
            onTextEdited: screen.controller.input = text
            FieldHint { field: field; text: "0"; color: Colors.dimText }
        }

        Rectangle {
            id: unitButton
            objectName: "sourceUnitButton"
            anchors { right: parent.right; top: parent.top; bottom: parent.bottom; margins: 1 }
            width: Math.max(110, unitRow.implicitWidth + 28)
            color: Colors.panel
            Rectangle { width: 1; height: parent.height; color: Qt.rgba(Colors.cyan.r, Colors.cyan.g, Colors.cyan.b, 0.5) }
            Row {
                id: unitRow
                anchors.centerIn: parent
                spacing: 6
                AppText {
                    objectName: "sourceUnitLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: screen.controller.sourceUnitLabel
                    color: Colors.cyan
                    font.pixelSize: 16
                    font.bold: true
                }
                MaterialIcon { anchors.verticalCenter: parent.verticalCenter; name: "swap_horiz"; size: 20; color: Colors.cyan }
            }
            PressArea { anchors.fill: parent; name: "Source unit " + screen.controller.sourceUnitLabel; description: "Switches to the next unit"; onClicked: screen.controller.cycleSourceUnit() }
        }
    }

    ListView {
        id: results
        objectName: "resultList"
        anchors { left: parent.left; right: parent.right; top: inputBox.bottom; bottom: parent.bottom; margins: 12; topMargin: 16 }
        spacing: 8
        clip: true
        visible: count > 0
        model: screen.controller.results
        delegate: Rectangle {
            id: result
            required property string unit
            required property string text
            required property int index
            objectName: "result_" + result.index
            Accessible.role: Accessible.StaticText
            Accessible.name: result.text + " " + result.unit
            width: ListView.view.width
            height: 56
            color: Colors.panel
            border.width: 1
            border.color: Colors.border
            AppText {
                anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                text: result.unit
                color: Colors.secondaryText
                font.pixelSize: 14
                font.letterSpacing: 1
            }
            AppText {
                objectName: "resultValue"
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                width: Math.min(implicitWidth, parent.width * 0.7)
                horizontalAlignment: Text.AlignRight
                text: result.text
                color: Colors.green
                font.pixelSize: 20
                font.bold: true
            }
        }
    }

    Column {
        objectName: "emptyState"
        anchors.centerIn: results
        visible: results.count === 0
        spacing: 8
        AppText { anchors.horizontalCenter: parent.horizontalCenter; text: "ENTER A VALUE TO CONVERT"; color: Colors.dimText; font.pixelSize: 13; font.letterSpacing: 1 }
        AppText { anchors.horizontalCenter: parent.horizontalCenter; text: "TAP UNIT TO CHANGE SOURCE"; color: Colors.dimText; opacity: 0.6; font.pixelSize: 11; font.letterSpacing: 1 }
    }
}
