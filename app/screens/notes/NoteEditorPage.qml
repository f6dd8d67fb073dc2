pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Avilune

Rectangle {
    id: screen
    required property NoteEditorScreen controller
    // Keys no control took scroll the page.
    Keys.onPressed: (event) => event.accepted = KeyboardScroll.scroll(textScroller, event.key, event.modifiers)
    readonly property DrawingBoard board: controller.board
    color: Colors.background

    ScreenHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "EDIT NOTE"
        titleCentred: false
        leadingIcon: screen.controller.isDrawing ? "draw" : "text_fields"
        leadingIconColor: screen.controller.isDrawing ? Colors.green : Colors.cyan
        switcher: screen.controller.switcher
        onBackClicked: screen.controller.back()
        AppText {
            id: saveButton
            objectName: "saveButton"
            height: 40
            leftPadding: 12
            rightPadding: 12
            verticalAlignment: Text.AlignVCenter
            text: "SAVE"
            color: Colors.green
            font.pixelSize: 15
            font.bold: true
            font.letterSpacing: 1
            PressArea { anchors.fill: parent; name: "Save"; onClicked: screen.controller.save() }
        }
    }

    TextField {
        id: titleField
        objectName: "titleField"
        Accessible.name: "Title"
        anchors { left: parent.left; right: parent.right; top: header.bottom; leftMargin: 12; rightMargin: 12 }
        height: 52
        verticalAlignment: TextInput.AlignVCenter
        font.family: Theme.fontFamily
        font.pixelSize: 18
        font.bold: true
        color: Colors.text
        selectionColor: Colors.cyan
        selectedTextColor: Colors.onAccent
        background: Item {}
        text: screen.controller.title
        onTextEdited: screen.controller.title = text
        FieldHint { field: titleField; text: "Note Title"; color: Colors.noteDimText }
    }
    Rectangle {
        id: titleRule
        anchors { left: parent.left; right: parent.right; top: titleField.bottom }
        height: 1
        color: Colors.border
    }

    Flickable {
        id: textScroller
        anchors { left: parent.left; right: parent.right; top: titleRule.bottom; bottom: parent.bottom; margins: 4 }
        visible: !screen.controller.isDrawing
        contentWidth: width
        contentHeight: contentField.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        TextArea.flickable: TextArea {
            id: contentField
            objectName: "contentField"
            Accessible.name: "Note"
            wrapMode: TextEdit.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 15
            color: Colors.text
            placeholderText: "Type your note here..."
            placeholderTextColor: Colors.noteDimText
            selectionColor: Colors.cyan
            selectedTextColor: Colors.onAccent
            background: Item {}
            text: screen.controller.content
            onTextChanged: screen.controller.content = text
        }
    }

    component Chip: Rectangle {
        id: chip
        property string icon
        property string label
        property color accent
        property bool enabledChip: true
        signal clicked()
        // Whole pixels, so what follows sits on whole pixels too.
        width: Math.ceil(chipRow.implicitWidth) + 20
        height: 32
        color: "transparent"
        border.width: 1
        border.color: chip.accent
        opacity: chip.enabledChip ? 1 : 0.3
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            MaterialIcon { anchors.verticalCenter: parent.verticalCenter; name: chip.icon; size: 18; color: chip.accent }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.label
                color: chip.accent
                font.pixelSize: 12
                font.bold: true
                font.letterSpacing: 1
            }
        }
        PressArea { anchors.fill: parent; name: chip.label; enabled: chip.enabledChip; onClicked: chip.clicked() }
    }

    Item {
        id: drawingArea
        anchors { left: parent.left; right: parent.right; top: titleRule.bottom; bottom: parent.bottom }
        visible: screen.controller.isDrawing

        // The pen's chips at the left, UNDO and CLEAR at the right; when both
        // do not fit on one line, UNDO and CLEAR go to a line of their own.
        readonly property bool toolsFit: toolRow.width + editRow.width + 24 + 16 <= width
        Item {
            id: tools
            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 10 }
            height: drawingArea.toolsFit ? toolRow.height : toolRow.height + 8 + editRow.height
        }

        Row {
            id: toolRow
            anchors { left: parent.left; top: tools.top; leftMargin: 12 }
            spacing: 8
            Chip {
                objectName: "inputModeChip"
                icon: "draw"
                label: screen.board.stylusOnly ? "STYLUS" : "FINGER"
                accent: screen.board.stylusOnly ? Colors.green : Colors.noteDimText
                onClicked: screen.controller.toggleInputMode()
            }
            Chip {
                objectName: "eraserChip"
                icon: "auto_fix_normal"
                label: "ERASER"
                accent: screen.board.isEraser ? Colors.fixedRed : Colors.noteDimText
                onClicked: screen.controller.toggleEraser()
            }
        }
        Row {
            id: editRow
            x: drawingArea.toolsFit ? drawingArea.width - 12 - width : 12
            y: drawingArea.toolsFit ? tools.y : tools.y + toolRow.height + 8
            spacing: 8
            Chip {
                objectName: "undoChip"
                icon: "undo"
                label: "UNDO"
                accent: Colors.fixedAmber
                border.width: 0
                enabledChip: screen.board.hasStrokes
                onClicked: screen.controller.undo()
            }
            Chip {
                objectName: "clearChip"
                icon: "clear"
                label: "CLEAR"
                accent: Colors.fixedRed
                border.width: 0
                enabledChip: screen.board.hasStrokes
                onClicked: screen.controller.askClear()
            }
        }

        Row {
            id: colourRow
            anchors { left: parent.left; top: tools.bottom; leftMargin: 12; topMargin: 10 }
            spacing: 6
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.ceil(implicitWidth)
                rightPadding: 4
                text: "COLOR"
                color: Colors.noteDimText
                font.pixelSize: 11
                font.letterSpacing: 1
            }
            Repeater {
                model: screen.controller.swatches
                delegate: Rectangle {
                    id: swatch
                    required property string hex
                    required property bool selected
                    // A pen colour is stored with the strokes: the same by day and night.
                    readonly property color penColour: swatch.hex
                    objectName: "swatch_" + swatch.hex.substring(1)
                    width: 28; height: 28
                    color: swatch.selected ? Colors.tint(swatch.penColour, 0.2) : "transparent"
                    border.width: swatch.selected ? 2 : 1
                    border.color: swatch.selected ? swatch.penColour : Colors.border
                    Rectangle { anchors.centerIn: parent; width: 14; height: 14; color: swatch.penColour }
                    PressArea { anchors.fill: parent; name: "Pen colour " + swatch.hex; role: Accessible.RadioButton; checkable: true; checked: swatch.selected; onClicked: screen.controller.selectColor(swatch.hex) }
                }
            }
        }

        Rectangle {
            id: canvasRule
            anchors { left: parent.left; right: parent.right; top: colourRow.bottom; topMargin: 10 }
            height: 1
            color: Colors.border
        }

        DrawingCanvas {
            objectName: "drawingCanvas"
            Accessible.role: Accessible.Canvas
            Accessible.name: "Drawing"
            anchors { left: parent.left; right: parent.right; top: canvasRule.bottom; bottom: parent.bottom }
            board: screen.board
            fillColor: Colors.background
        }
    }

    MessageBar { messages: screen.controller.messages }
}
