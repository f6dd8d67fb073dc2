import QtQuick
import Avilune

// "INPUT", "FLAP SETTING", "RESULTS".
AppText {
    color: Colors.secondaryText
    font.pixelSize: 12
    font.bold: true
    font.letterSpacing: 2
    topPadding: 4
}
