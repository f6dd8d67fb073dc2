#pragma once

#include "lists/record_list_model.h"
#include "navigation/tool_screen.h"
#include "screens/settings/settings_rows.h"
#include "widgets/label_value_row.h"
#include "widgets/message_bar.h"
#include "widgets/update_dialog.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppState;
class DownloadManager;
class UpdateService;

// The account block, the entry to the administration panel, the checklist
// server address (save, test, reset), the five user settings, the manual
// update check and the index format a custom server must offer. Only the
// header and the page background follow the night palette.
class SettingsScreen : public ToolScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by the navigation layer")
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY accountChanged)
    Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY accountChanged)
    // Status rows of the account block. The sections keep their day colours at night.
    Q_PROPERTY(RowListModel* accountRows READ accountRows CONSTANT)
    Q_PROPERTY(QString urlInput READ urlInput WRITE setUrlInput NOTIFY urlInputChanged)
    // The server address as of the last save, test or reset.
    Q_PROPERTY(QString currentUrl READ currentUrl NOTIFY serverChanged)
    Q_PROPERTY(bool testing READ testing NOTIFY serverChanged)
    Q_PROPERTY(QString testButtonText READ testButtonText NOTIFY serverChanged)
    Q_PROPERTY(bool hasStatus READ hasStatus NOTIFY serverChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY serverChanged)
    // The palette role of the status message: green after a success, amber
    // otherwise, in day colours.
    Q_PROPERTY(QString statusRole READ statusRole NOTIFY serverChanged)
    Q_PROPERTY(RowListModel* checklistToggles READ checklistToggles CONSTANT)
    Q_PROPERTY(RowListModel* appToggles READ appToggles CONSTANT)
    Q_PROPERTY(QString serverFormatExample READ serverFormatExample CONSTANT)
    // The version and where the app's data comes from, with its licence.
    Q_PROPERTY(QStringList aboutLines READ aboutLines CONSTANT)
    Q_PROPERTY(UpdateDialog* updateDialog READ updateDialog CONSTANT)
    Q_PROPERTY(MessageBar* messages READ messages CONSTANT)

public:
    explicit SettingsScreen(AppState& state, QObject* parent = nullptr);
    SettingsScreen(AppState& state, DownloadManager& downloads, UpdateService& updates,
                   QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/settings/SettingsPage.qml"); }

    bool isLoggedIn() const;
    bool isAdmin() const;
    RecordListModel<LabelValueRow>* accountRows() { return &m_accountRows; }
    QString urlInput() const { return m_urlInput; }
    void setUrlInput(const QString& text);
    QString currentUrl() const { return m_currentUrl; }
    bool testing() const { return m_testing; }
    QString testButtonText() const;
    bool hasStatus() const { return !m_statusMessage.isEmpty(); }
    QString statusMessage() const { return m_statusMessage; }
    QString statusRole() const;
    RecordListModel<SettingToggleRow>* checklistToggles() { return &m_checklistToggles; }
    RecordListModel<SettingToggleRow>* appToggles() { return &m_appToggles; }
    // The example index of a custom server, two blanks per nesting level.
    QString serverFormatExample() const;
    QStringList aboutLines() const;
    UpdateDialog* updateDialog() { return &m_updateDialog; }
    MessageBar* messages() { return &m_messages; }

    // Replaces every screen by the login screen.
    Q_INVOKABLE void openLogin();
    Q_INVOKABLE void openAdminPanel();
    Q_INVOKABLE void saveServerUrl();
    Q_INVOKABLE void testConnection();
    Q_INVOKABLE void resetToDefault();
    // "challenge_response_mode", "skip_warning", "night_mode", "haptic_enabled" or "sound_enabled".
    Q_INVOKABLE void toggleSetting(const QString& key);
    Q_INVOKABLE void checkForUpdates();
    // Asks for confirmation, then ends the session and goes to the login screen.
    Q_INVOKABLE void logout();

Q_SIGNALS:
    void accountChanged();
    void urlInputChanged();
    void serverChanged();

protected:
    void onHidden() override;

private:
    QCoro::Task<> saveUrl();
    QCoro::Task<> runConnectionTest();
    QCoro::Task<> resetServer();
    QCoro::Task<> confirmAndLogout();
    void showStatus(const QString& message, bool success);
    void showServerError(const std::exception& error);
    void syncAccount();
    void syncToggles();

    AppState& m_state;
    DownloadManager& m_downloads;
    UpdateService& m_updates;
    UpdateDialog m_updateDialog;
    MessageBar m_messages;
    RecordListModel<LabelValueRow> m_accountRows;
    RecordListModel<SettingToggleRow> m_checklistToggles;
    RecordListModel<SettingToggleRow> m_appToggles;
    QString m_urlInput;
    QString m_currentUrl;
    bool m_testing = false;
    QString m_statusMessage;
    bool m_statusSuccess = false;
};
