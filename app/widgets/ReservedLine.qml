import QtQuick
import Avilune

// Room in a form for its messages: one line stays free while there is none,
// so the form does not jump when one appears; a longer message opens the
// room smoothly. Messages are 12-pixel AppTexts laid out one under another.
Item {
    id: room
    default property alias content: lines.data

    height: Math.max(oneLine.implicitHeight, lines.implicitHeight)
    Behavior on height { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }

    AppText { id: oneLine; visible: false; text: " "; font.pixelSize: 12 }
    Column { id: lines; width: room.width }
}
