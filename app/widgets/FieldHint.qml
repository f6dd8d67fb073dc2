import QtQuick
import QtQuick.Controls
import Avilune

// The hint of a text field, shown whenever the field is empty, focused or
// not: the style hides a centred field's own placeholder while it has focus.
// Place it inside the field; it takes the field's font, padding and alignment.
AppText {
    required property TextField field
    objectName: field.objectName + "Hint"
    anchors.fill: parent
    leftPadding: field.leftPadding
    rightPadding: field.rightPadding
    topPadding: field.topPadding
    bottomPadding: field.bottomPadding
    horizontalAlignment: field.horizontalAlignment
    verticalAlignment: field.verticalAlignment
    font: field.font
    elide: Text.ElideNone
    visible: field.length === 0 && field.preeditText === ""
}
