pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Avilune

// The settings screen. The header and the page background follow the night
// palette; the sections keep their day colours.
Rectangle {
    id: screen
    required property SettingsScreen controller
    // Keys no control took scroll the page.
    Keys.onPressed: (event) => event.accepted = KeyboardScroll.scroll(scroller, event.key, event.modifiers)
    objectName: "settingsPage"
    color: Colors.background

    ScreenHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "SETTINGS"
        onBackClicked: screen.controller.back()
    }

    Flickable {
        id: scroller
        objectName: "settingsScroller"
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        contentHeight: sections.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: sections
            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 16

            SettingsSection {
                objectName: "accountSection"
                width: parent.width
                title: "USER ACCOUNT"
                Repeater {
                    model: screen.controller.accountRows
                    delegate: SettingsStatusRow {
                        id: accountRow
                        required label
                        required value
                        required property string valueRole
                        objectName: "account_" + accountRow.label
                        width: parent ? parent.width : 0
                        valueColor: Colors.named[accountRow.valueRole]
                    }
                }
                SettingsButton {
                    objectName: "loginButton"
                    visible: !screen.controller.isLoggedIn
                    width: parent.width
                    text: "LOGIN"
                    accent: Colors.fixedGreen
                    onClicked: screen.controller.openLogin()
                }
                SettingsButton {
                    objectName: "logoutButton"
                    visible: screen.controller.isLoggedIn
                    width: parent.width
                    text: "LOGOUT"
                    accent: Colors.fixedAmber
                    onClicked: screen.controller.logout()
                }
            }

            SettingsSection {
                objectName: "adminSection"
                visible: screen.controller.isAdmin
                width: parent.width
                title: "ADMINISTRATION"
                SettingsButton {
                    objectName: "adminPanelButton"
                    width: parent.width
                    text: "ADMIN PANEL"
                    accent: Colors.fixedCyan
                    onClicked: screen.controller.openAdminPanel()
                }
            }

            SettingsSection {
                objectName: "serverSection"
                width: parent.width
                title: "SERVER CONFIGURATION"
                Row {
                    width: parent.width
                    AppText {
                        id: currentLabel
                        text: "CURRENT: "
                        color: Colors.fixedSecondaryText
                        font.pixelSize: 12
                    }
                    AppText {
                        objectName: "currentUrl"
                        width: parent.width - currentLabel.width
                        text: screen.controller.currentUrl
                        color: Colors.fixedCyan
                        font.pixelSize: 12
                        maximumLineCount: 1
                    }
                }
                AppText {
                    text: "CUSTOM SERVER URL:"
                    color: Colors.fixedSecondaryText
                    font.pixelSize: 12
                    font.letterSpacing: 1
                }
                TextField {
                    id: urlField
                    objectName: "urlField"
                    Accessible.name: "Custom server URL"
                    width: parent.width
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: Colors.fixedText
                    placeholderText: "https://your-server.com/checklists"
                    placeholderTextColor: Colors.fixedDimText
                    selectionColor: Colors.fixedCyan
                    selectedTextColor: Colors.onAccent
                    inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                    background: Rectangle {
                        color: Colors.fieldBackground
                        border.width: urlField.activeFocus ? 2 : 1
                        border.color: urlField.activeFocus ? Colors.fixedCyan : Colors.fixedBorder
                    }
                    text: screen.controller.urlInput
                    onTextEdited: screen.controller.urlInput = text
                }
                Row {
                    width: parent.width
                    spacing: 12
                    SettingsButton {
                        objectName: "saveButton"
                        width: (parent.width - parent.spacing) / 2
                        text: "SAVE"
                        accent: Colors.fixedGreen
                        onClicked: screen.controller.saveServerUrl()
                    }
                    SettingsButton {
                        objectName: "testButton"
                        width: (parent.width - parent.spacing) / 2
                        text: screen.controller.testButtonText
                        accent: Colors.fixedAmber
                        active: !screen.controller.testing
                        onClicked: screen.controller.testConnection()
                    }
                }
                SettingsButton {
                    objectName: "resetButton"
                    width: parent.width
                    text: "RESET TO DEFAULT"
                    accent: Colors.fixedSecondaryText
                    onClicked: screen.controller.resetToDefault()
                }
                AppText {
                    objectName: "serverStatus"
                    visible: screen.controller.hasStatus
                    width: parent.width
                    text: screen.controller.statusMessage
                    color: Colors.named[screen.controller.statusRole]
                    font.pixelSize: 12
                    font.bold: true
                    wrapMode: Text.Wrap
                    elide: Text.ElideNone
                }
            }

            SettingsSection {
                objectName: "checklistSettingsSection"
                width: parent.width
                title: "CHECKLIST SETTINGS"
                Repeater {
                    model: screen.controller.checklistToggles
                    delegate: SettingsToggleRow {
                        id: checklistToggle
                        objectName: "toggle_" + checklistToggle.key
                        width: parent ? parent.width : 0
                        onToggled: screen.controller.toggleSetting(checklistToggle.key)
                    }
                }
            }

            SettingsSection {
                objectName: "appSettingsSection"
                width: parent.width
                title: "APP SETTINGS"
                Repeater {
                    model: screen.controller.appToggles
                    delegate: SettingsToggleRow {
                        id: appToggle
                        objectName: "toggle_" + appToggle.key
                        width: parent ? parent.width : 0
                        onToggled: screen.controller.toggleSetting(appToggle.key)
                    }
                }
                SettingsButton {
                    objectName: "checkUpdatesButton"
                    width: parent.width
                    text: "CHECK FOR UPDATES"
                    accent: Colors.fixedCyan
                    onClicked: screen.controller.checkForUpdates()
                }
            }

            SettingsSection {
                objectName: "serverFormatSection"
                width: parent.width
                title: "SERVER FORMAT INFO"
                AppText {
                    width: parent.width
                    text: "Your server should provide an index.json with:"
                    color: Colors.fixedSecondaryText
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    elide: Text.ElideNone
                }
                Rectangle {
                    width: parent.width
                    height: example.implicitHeight + 24
                    color: Colors.fixedPanel
                    border.width: 1
                    border.color: Colors.fixedBorder
                    AppText {
                        id: example
                        objectName: "serverFormatExample"
                        x: 12
                        y: 12
                        width: parent.width - 24
                        text: screen.controller.serverFormatExample
                        color: Colors.fixedCyan
                        font.pixelSize: 11
                        elide: Text.ElideNone
                    }
                }
            }

            SettingsSection {
                objectName: "aboutSection"
                width: parent.width
                title: "ABOUT"
                Repeater {
                    model: screen.controller.aboutLines
                    delegate: AppText {
                        required property string modelData
                        width: parent ? parent.width : 0
                        text: modelData
                        color: Colors.fixedSecondaryText
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        elide: Text.ElideNone
                    }
                }
            }
        }
    }

    UpdateDialog { dialog: screen.controller.updateDialog }

    MessageBar { messages: screen.controller.messages }
}
