import QtQuick
import Avilune

// What turns a drawn shape into a control: fill the shape with it. It takes a
// tap or a click, is reached with Tab and pressed with Enter, Return or Space,
// shows the focus ring while the keyboard is on it, and tells screen readers
// its name and role. A tap gives no focus, so touch use never shows the ring.
Item {
    id: area
    property string name
    property string description
    property int role: Accessible.Button
    property bool checkable: false
    property bool checked: false
    // Inside a clipping list the ring is drawn within the shape, where the
    // list cannot cut it off.
    property bool ringInside: false
    readonly property alias pressed: mouse.pressed
    signal clicked()
    // A long press, or the menu key on the keyboard.
    signal pressAndHold()

    // Tab passes over hidden and disabled items by itself.
    activeFocusOnTab: true
    Accessible.role: area.role
    Accessible.name: area.name
    Accessible.description: area.description
    Accessible.focusable: true
    Accessible.checkable: area.checkable
    Accessible.checked: area.checked
    Accessible.onPressAction: area.clicked()
    Accessible.onToggleAction: area.clicked()

    Keys.onReturnPressed: area.clicked()
    Keys.onEnterPressed: area.clicked()
    Keys.onSpacePressed: area.clicked()
    Keys.onMenuPressed: area.pressAndHold()

    MouseArea {
        id: mouse
        anchors.fill: parent
        onClicked: area.clicked()
        onPressAndHold: area.pressAndHold()
    }
    FocusFrame { anchors.margins: area.ringInside ? 0 : -3 }
}
