pragma ComponentBehavior: Bound

import QtQuick
import Avilune

// A section box of controller rows, or a dim line when there are none.
SectionBox {
    id: section
    property RowListModel rows
    property string emptyText

    AppText {
        visible: section.rows !== null && section.rows.count === 0
        text: section.emptyText
        color: Colors.dimText
        font.pixelSize: 12
    }
    Repeater {
        model: section.rows
        delegate: ControllerLine { width: parent ? parent.width : 0 }
    }
}
