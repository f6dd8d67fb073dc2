import QtQuick
import Avilune

// Every text of the app: plain text only, so markup in outside data (names,
// feeds, what the user typed) is shown as typed and never interpreted.
Text {
    textFormat: Text.PlainText
    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodySize
    color: Colors.text
    elide: Text.ElideRight
}
