import QtQuick
import Avilune

// A glyph button that the keyboard reaches with Tab and presses with Enter or
// Space.
MaterialIcon {
    id: button
    // What a screen reader says for it.
    property string label
    signal clicked()

    width: 40
    height: 40
    size: 24
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: button.label
    Accessible.focusable: true
    Accessible.onPressAction: button.clicked()

    MouseArea { anchors.fill: parent; onClicked: button.clicked() }
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    Keys.onSpacePressed: button.clicked()
    FocusFrame {}
}
