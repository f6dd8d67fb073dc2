import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Avilune

// The root window mirrors the Navigator's stack in a StackView. Screens fade
// in when opened and fade out when closed, each with its own duration.
Window {
    id: window
    title: "Avilune"
    color: Colors.background
    width: 1280
    height: 800

    property int fadeMs: 300

    StackView {
        id: stack
        objectName: "screenStack"
        anchors.fill: parent
        // Under an open question the screen takes no keys: Tab stays in the dialog.
        enabled: !Navigator.confirmDialog.isOpen

        pushEnter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: window.fadeMs } }
        pushExit: Transition { PauseAnimation { duration: window.fadeMs } }
        popEnter: Transition {}
        popExit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: window.fadeMs } }
        replaceEnter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: window.fadeMs } }
        replaceExit: Transition { PauseAnimation { duration: window.fadeMs } }
    }

    ConfirmDialog { dialog: Navigator.confirmDialog }

    MessageBar { messages: ShellNotices.messages }

    // Closes the newest dialog, sheet or menu first; with none open, acts as
    // the top screen's back arrow. Text fields leave Esc to it.
    Shortcut {
        sequences: ["Esc", "Back"]
        onActivated: Navigator.systemBack()
    }

    // Desktop habits: F11 toggles full screen (back to the window as it was),
    // Ctrl+Q quits, Ctrl+, opens the settings.
    property int visibilityBeforeFullScreen: Window.Windowed
    Shortcut {
        sequence: "F11"
        onActivated: {
            if (window.visibility === Window.FullScreen) {
                window.visibility = window.visibilityBeforeFullScreen
            } else {
                window.visibilityBeforeFullScreen = window.visibility
                window.visibility = Window.FullScreen
            }
        }
    }
    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: Qt.quit()
    }
    Shortcut {
        sequence: "Ctrl+,"
        onActivated: Navigator.openSettings()
    }

    // When a screen closes, the keyboard goes back to the control that opened
    // it. Text fields are left out: on a touch screen that would raise the
    // on-screen keyboard.
    property var openers: []
    function rememberOpener() {
        const focused = window.activeFocusItem
        window.openers[stack.depth - 1] = focused && !("cursorPosition" in focused) ? focused : null
    }
    function returnToOpener(depth) {
        const opener = window.openers[depth - 1]
        window.openers.length = depth - 1
        if (opener && opener.visible && opener.enabled)
            opener.forceActiveFocus(Qt.TabFocusReason)
    }

    function operation(ms) {
        return ms > 0 ? StackView.Transition : StackView.Immediate
    }

    Connections {
        target: Navigator
        function onPushRequested(items, fadeMs) {
            window.fadeMs = fadeMs
            if (stack.depth > 0)
                window.rememberOpener()
            for (let i = 0; i < items.length; ++i) {
                const last = i === items.length - 1
                stack.push(items[i].view, { controller: items[i].controller }, last ? window.operation(fadeMs) : StackView.Immediate)
            }
        }
        function onReplaceAllRequested(items, fadeMs) {
            window.fadeMs = fadeMs
            const item = items[0]
            window.openers = []
            if (stack.depth === 0)
                stack.push(item.view, { controller: item.controller }, StackView.Immediate)
            else
                stack.replace(null, item.view, { controller: item.controller }, window.operation(fadeMs))
        }
        function onPopRequested(keepDepth, fadeMs) {
            window.fadeMs = fadeMs
            if (stack.depth > keepDepth) {
                stack.pop(stack.get(keepDepth - 1, StackView.DontLoad), window.operation(fadeMs))
                window.returnToOpener(keepDepth)
            }
        }
    }
}
