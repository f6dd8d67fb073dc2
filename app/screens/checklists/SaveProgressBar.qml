import QtQuick
import Avilune

// A thin bar showing a fraction from 0 to 1; a sweeping segment while the
// fraction is 0 or less, before any progress is known.
Item {
    id: bar
    property real progress: 0
    property color color: Colors.fixedCyan

    readonly property bool indeterminate: progress <= 0
    implicitHeight: 3
    clip: true

    Rectangle { anchors.fill: parent; color: Colors.tint(bar.color, 0.2) }
    Rectangle {
        visible: !bar.indeterminate
        width: bar.width * Math.min(1, bar.progress)
        height: bar.height
        color: bar.color
    }
    Rectangle {
        id: sweep
        visible: bar.indeterminate
        width: bar.width * 0.3
        height: bar.height
        color: bar.color
        NumberAnimation on x {
            from: -sweep.width
            to: bar.width
            duration: 1200
            loops: Animation.Infinite
            running: bar.visible && bar.indeterminate
        }
    }
}
