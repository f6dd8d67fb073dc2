import QtQuick
import Avilune

// What a fetch that failed says: what could not be reached, why, in a
// pilot's words (one line for each part that failed), and RETRY. It stands
// above whatever is still shown from before, which stays.
Rectangle {
    id: notice
    property string title
    property string reason
    property bool busy: false
    signal retry()

    implicitHeight: content.implicitHeight + 24
    color: Colors.tint(Colors.amber, 0.08)
    border.width: 1
    border.color: Colors.amber
    Accessible.role: Accessible.AlertMessage
    Accessible.name: notice.title + ". " + notice.reason

    Column {
        id: content
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        spacing: 6
        Item {
            width: parent.width
            height: Math.max(warning.height, titleText.implicitHeight)
            MaterialIcon { id: warning; name: "cloud_off"; size: 18; color: Colors.amber }
            AppText {
                id: titleText
                objectName: "failureTitle"
                anchors { left: warning.right; right: parent.right; leftMargin: 8 }
                text: notice.title
                color: Colors.amber
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                font.pixelSize: 13
                font.bold: true
                font.letterSpacing: 1
            }
        }
        AppText {
            objectName: "failureReason"
            width: parent.width
            leftPadding: 26
            visible: text !== ""
            text: notice.reason
            color: Colors.secondaryText
            wrapMode: Text.Wrap
            elide: Text.ElideNone
            font.pixelSize: 11
            font.letterSpacing: 1
        }
        AccentButton {
            id: retryButton
            objectName: "retryButton"
            anchors.right: parent.right
            implicitWidth: 88
            height: 36
            text: "RETRY"
            accent: Colors.amber
            busy: notice.busy
            onClicked: notice.retry()
        }
    }
}
