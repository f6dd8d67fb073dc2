import QtQuick
import Avilune

// A glyph button that the keyboard reaches with Tab and presses with Enter or
// Space.
MaterialIcon {
    id: button
    signal clicked()

    width: 40
    height: 40
    size: 24
    activeFocusOnTab: true

    MouseArea { anchors.fill: parent; onClicked: button.clicked() }
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    Keys.onSpacePressed: button.clicked()
    FocusFrame {}
}
