import QtQuick
import Avilune

// Title bar of a tool screen: the back arrow, the title with an optional icon
// before it and an optional line under it, a chip of state, the screen's own
// actions and the quick switcher.
//
// One rule for tight widths: a centred title that no longer fits centred in
// the bar is centred in the room between the back arrow and the actions, then
// elides; when not even a short title would
// fit beside the chip and the actions, they fold onto a second row of their
// own, right-aligned under the switcher, and the title takes the whole bar.
Rectangle {
    id: header
    property string title
    // The title text's objectName (tests and screen readers find it by it).
    property string titleName
    property color titleColor: Colors.text
    property int titleSize: 16
    property real titleSpacing: 2
    property bool titleCentred: true
    property string leadingIcon
    property color leadingIconColor: Colors.text
    property string subtitle
    property string subtitleName
    property color subtitleColor: Colors.subtitle
    property QuickSwitcher switcher: null
    property bool backVisible: true
    // The screen's own buttons, left of the switcher, in reading order.
    default property alias actions: actionRow.data
    // A chip of state (a count, the progress, a timer), left of the actions.
    property alias status: chipRow.data
    signal backClicked()

    // The narrowest a title may get before the actions fold away.
    readonly property real shortTitle: 96
    readonly property real leftEdge: backVisible ? 52 : 16
    readonly property real switcherEdge: switcherButton.visible ? 60 : 12
    readonly property real trailingWidth: (chipRow.implicitWidth > 0 ? chipRow.implicitWidth + 8 : 0)
                                          + (actionRow.implicitWidth > 0 ? actionRow.implicitWidth + 8 : 0)
    readonly property real titleBlockWidth: titleText.implicitWidth + (leadingIcon !== "" ? 30 : 0)
    readonly property bool folded: trailingWidth > 0
                                   && leftEdge + Math.min(titleBlockWidth, shortTitle) + trailingWidth + switcherEdge > width
    readonly property real rightEdge: switcherEdge + (folded ? 0 : trailingWidth)
    readonly property real centredRoom: width - 2 * Math.max(leftEdge, rightEdge)
    readonly property bool centred: titleCentred && titleBlockWidth <= centredRoom
    readonly property real barHeight: subtitle !== "" ? 64 : 56

    objectName: "screenHeader"
    height: barHeight + (folded ? 44 : 0)
    color: Colors.panel

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: Colors.border
    }

    MaterialIcon {
        id: backArrow
        objectName: "backButton"
        visible: header.backVisible
        x: 8
        y: Math.round((header.barHeight - height) / 2)
        width: 40; height: 40
        name: "arrow_back"
        size: 24
        color: Colors.text
        PressArea { anchors.fill: parent; name: "Back"; onClicked: header.backClicked() }
    }

    Item {
        id: titleBlock
        width: header.centred ? header.titleBlockWidth
                              : Math.max(0, header.width - header.leftEdge - header.rightEdge)
        // Whole pixels, so the title is drawn as sharp as elsewhere.
        x: header.centred ? Math.round((header.width - width) / 2) : header.leftEdge
        height: header.barHeight

        Column {
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
            spacing: 2
            Item {
                width: parent.width
                height: titleText.implicitHeight
                MaterialIcon {
                    id: leading
                    visible: header.leadingIcon !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    name: header.leadingIcon
                    size: 22
                    color: header.leadingIconColor
                }
                AppText {
                    id: titleText
                    objectName: header.titleName !== "" ? header.titleName : "headerTitle"
                    anchors { left: parent.left; right: parent.right; leftMargin: leading.visible ? 30 : 0 }
                    horizontalAlignment: header.titleCentred ? Text.AlignHCenter : Text.AlignLeft
                    elide: Text.ElideRight
                    text: header.title
                    color: header.titleColor
                    font.pixelSize: header.titleSize
                    font.bold: true
                    font.letterSpacing: header.titleSpacing
                }
            }
            AppText {
                objectName: header.subtitleName
                width: parent.width
                visible: header.subtitle !== ""
                horizontalAlignment: header.titleCentred ? Text.AlignHCenter : Text.AlignLeft
                elide: Text.ElideRight
                text: header.subtitle
                color: header.subtitleColor
                font.pixelSize: 11
                font.letterSpacing: 1.5
            }
        }
    }

    // The actions end where the switcher begins (or at the edge once folded);
    // the chip sits left of them.
    readonly property real trailingRight: folded ? width - 12 : width - switcherEdge
    readonly property real trailingCentre: folded ? barHeight + 22 : barHeight / 2

    Row {
        id: actionRow
        objectName: "headerActions"
        x: Math.round(header.trailingRight - implicitWidth)
        y: header.trailingCentre - height / 2
        spacing: 4
    }
    Row {
        id: chipRow
        objectName: "headerStatus"
        x: actionRow.x - (actionRow.implicitWidth > 0 ? 8 : 0) - implicitWidth
        y: header.trailingCentre - height / 2
        spacing: 8
    }

    QuickSwitcherButton {
        id: switcherButton
        x: header.width - 12 - width
        y: (header.barHeight - height) / 2
        visible: header.switcher !== null
        switcher: header.switcher
        borderColor: Colors.border
        textColor: Colors.text
        dimColor: Colors.dimText
    }
}
