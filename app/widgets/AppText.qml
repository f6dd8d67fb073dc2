import QtQuick

// Every text of the app: plain text only, so markup in outside data (names,
// feeds, what the user typed) is shown as typed and never interpreted.
Text {
    textFormat: Text.PlainText
    font.family: theme.fontFamily
    font.pixelSize: theme.bodySize
    color: colors.text
    elide: Text.ElideRight
}
