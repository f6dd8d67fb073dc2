pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Avilune

// The settings screen. The header and the page background follow the night
// palette; the sections keep their day colours.
Rectangle {
    id: screen
    required property SettingsScreen controller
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
                        required property var modelData
                        objectName: "account_" + accountRow.modelData.label
                        width: parent ? parent.width : 0
                        label: accountRow.modelData.label
                        value: accountRow.modelData.value
                        valueColor: accountRow.modelData.color
                    }
                }
                SettingsButton {
                    objectName: "loginButton"
                    visible: !screen.controller.isLoggedIn
                    width: parent.width
                    text: "LOGIN"
                    accent: "#00FF00"
                    onClicked: screen.controller.openLogin()
                }
                SettingsButton {
                    objectName: "logoutButton"
                    visible: screen.controller.isLoggedIn
                    width: parent.width
                    text: "LOGOUT"
                    accent: "#FFAA00"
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
                    accent: "#00FFFF"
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
                        color: "#AAAAAA"
                        font.pixelSize: 12
                    }
                    AppText {
                        objectName: "currentUrl"
                        width: parent.width - currentLabel.width
                        text: screen.controller.currentUrl
                        color: "#00FFFF"
                        font.pixelSize: 12
                        maximumLineCount: 1
                    }
                }
                AppText {
                    text: "CUSTOM SERVER URL:"
                    color: "#AAAAAA"
                    font.pixelSize: 12
                    font.letterSpacing: 1
                }
                TextField {
                    objectName: "urlField"
                    width: parent.width
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: "#FFFFFF"
                    placeholderText: "https://your-server.com/checklists"
                    placeholderTextColor: "#666666"
                    selectionColor: "#00FFFF"
                    selectedTextColor: "#000000"
                    inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                    background: Rectangle { color: "#0A0A0A"; border.width: 1; border.color: "#333333" }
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
                        accent: "#00FF00"
                        onClicked: screen.controller.saveServerUrl()
                    }
                    SettingsButton {
                        objectName: "testButton"
                        width: (parent.width - parent.spacing) / 2
                        text: screen.controller.testButtonText
                        accent: "#FFAA00"
                        active: !screen.controller.testing
                        onClicked: screen.controller.testConnection()
                    }
                }
                SettingsButton {
                    objectName: "resetButton"
                    width: parent.width
                    text: "RESET TO DEFAULT"
                    accent: "#AAAAAA"
                    onClicked: screen.controller.resetToDefault()
                }
                AppText {
                    objectName: "serverStatus"
                    visible: screen.controller.hasStatus
                    width: parent.width
                    text: screen.controller.statusMessage
                    color: screen.controller.statusColor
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
                    accent: "#00FFFF"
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
                    color: "#AAAAAA"
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    elide: Text.ElideNone
                }
                Rectangle {
                    width: parent.width
                    height: example.implicitHeight + 24
                    color: "#1A1A1A"
                    border.width: 1
                    border.color: "#333333"
                    AppText {
                        id: example
                        objectName: "serverFormatExample"
                        x: 12
                        y: 12
                        width: parent.width - 24
                        text: screen.controller.serverFormatExample
                        color: "#00FFFF"
                        font.pixelSize: 11
                        elide: Text.ElideNone
                    }
                }
            }
        }
    }

    UpdateDialog { dialog: screen.controller.updateDialog }

    MessageBar { messages: screen.controller.messages }
}
