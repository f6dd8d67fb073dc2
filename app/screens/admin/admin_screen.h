#pragma once

#include "core/json.h"
#include "lists/record_list_model.h"
#include "navigation/screen_controller.h"
#include "screens/admin/admin_rows.h"
#include "widgets/message_bar.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class AppState;

// The administrator's view of the account server: statistics and recent
// activity, the accounts with their actions, and the activity log. Whatever
// the server answers is shown; it alone decides who may see it.
class AuthService;

class AdminScreen : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its screen")
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(RowListModel* quickStats READ quickStats CONSTANT)
    Q_PROPERTY(RowListModel* userStats READ userStats CONSTANT)
    Q_PROPERTY(RowListModel* growthStats READ growthStats CONSTANT)
    Q_PROPERTY(RowListModel* recentActivity READ recentActivity CONSTANT)
    Q_PROPERTY(QString userSearch READ userSearch WRITE setUserSearch NOTIFY changed)
    // The accounts that match the search, one row per card.
    Q_PROPERTY(RowListModel* users READ users CONSTANT)
    Q_PROPERTY(int listedCount READ listedCount NOTIFY changed)
    // The action sheet of the user whose card was tapped.
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY changed)
    Q_PROPERTY(QString sheetUsername READ sheetUsername NOTIFY changed)
    Q_PROPERTY(QString sheetEmail READ sheetEmail NOTIFY changed)
    Q_PROPERTY(QString sheetDetails READ sheetDetails NOTIFY changed)
    // "Last login: …", empty when the server gave none.
    Q_PROPERTY(QString sheetLastLogin READ sheetLastLogin NOTIFY changed)
    // None for the administrator's own account.
    Q_PROPERTY(RowListModel* sheetButtons READ sheetButtons CONSTANT)
    Q_PROPERTY(RowListModel* filterChips READ filterChips CONSTANT)
    // The loaded activity log, one row per entry.
    Q_PROPERTY(RowListModel* logs READ logs CONSTANT)
    // The server's "total" as text ("0" when missing).
    Q_PROPERTY(QString logsTotal READ logsTotal NOTIFY changed)
    Q_PROPERTY(bool logsLoading READ logsLoading NOTIFY changed)
    Q_PROPERTY(bool logsLoaded READ logsLoaded NOTIFY changed)
    Q_PROPERTY(MessageBar* messages READ messages CONSTANT)

public:
    explicit AdminScreen(AppState& state, QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/admin/AdminPage.qml"); }

    int selectedTab() const { return m_selectedTab; }
    bool isLoading() const { return m_isLoading; }
    QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    bool hasError() const { return m_errorMessage.has_value(); }
    QString userSearch() const { return m_userSearch; }
    void setUserSearch(const QString& text);
    QString logsTotal() const;
    bool logsLoading() const { return m_logsLoading; }
    bool logsLoaded() const { return m_logsLoaded; }
    QString logFilter() const { return m_logFilter; }
    MessageBar* messages() { return &m_messages; }
    RecordListModel<AdminStatRow>* quickStats() { return &m_quickStats; }
    RecordListModel<AdminStatRow>* userStats() { return &m_userStats; }
    RecordListModel<AdminStatRow>* growthStats() { return &m_growthStats; }
    RecordListModel<AdminActivityRow>* recentActivity() { return &m_recentActivityModel; }
    RecordListModel<AdminUserRow>* users() { return &m_usersModel; }
    int listedCount() const { return m_usersModel.count(); }
    bool sheetOpen() const { return m_sheetUser.has_value(); }
    QString sheetUsername() const;
    QString sheetEmail() const;
    QString sheetDetails() const;
    QString sheetLastLogin() const;
    RecordListModel<AdminSheetButtonRow>* sheetButtons() { return &m_sheetButtons; }
    RecordListModel<AdminFilterChipRow>* filterChips() { return &m_filterChips; }
    RecordListModel<AdminActivityRow>* logs() { return &m_logsModel; }

    Q_INVOKABLE void selectTab(int index);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void clearSearch() { setUserSearch({}); }
    Q_INVOKABLE void chooseFilter(const QString& value);
    // A tap on the card at `index` of users: its action sheet, which Esc
    // and the back key close.
    Q_INVOKABLE void openUserActions(int index) { showUserActions(index); }
    Q_INVOKABLE void closeActionSheet();
    // "set_admin", "remove_admin", "ban", "unban" or "delete" for the sheet's user.
    Q_INVOKABLE void runSheetAction(const QString& action);

Q_SIGNALS:
    void changed();

protected:
    void onShown() override;

private:
    void showSnack(const QString& text, bool success);
    QCoro::Task<> deleteUser(qint64 userId);
    QCoro::Task<> runUserAction(qint64 userId, QString action);
    void showUserActions(int index);
    QCoro::Task<> loadLogs();
    QCoro::Task<> loadData();
    QList<const Json*> matchingUsers() const;
    // Hands the lists their new rows; unchanged rows stay as they are.
    void syncModels();
    QList<AdminStatRow> quickStatRows() const;
    QList<AdminStatRow> userStatRows() const;
    QList<AdminStatRow> growthStatRows() const;
    QList<AdminUserRow> userRows() const;
    QList<AdminSheetButtonRow> sheetButtonRows() const;
    QList<AdminFilterChipRow> filterChipRows() const;
    bool isOwnAccount(const Json& user) const;

    AuthService& m_auth;
    AppState& m_state;
    bool m_started = false;
    int m_selectedTab = 0;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    Json m_stats = Json::object();
    Json m_users = Json::array();
    Json m_recentActivity = Json::array();
    QString m_userSearch;
    std::optional<Json> m_sheetUser;
    Json m_logs = Json::array();
    Json m_logsTotal = nullptr;
    bool m_logsLoaded = false;
    bool m_logsLoading = false;
    QString m_logFilter;
    MessageBar m_messages;
    RecordListModel<AdminStatRow> m_quickStats;
    RecordListModel<AdminStatRow> m_userStats;
    RecordListModel<AdminStatRow> m_growthStats;
    RecordListModel<AdminActivityRow> m_recentActivityModel;
    RecordListModel<AdminUserRow> m_usersModel;
    RecordListModel<AdminSheetButtonRow> m_sheetButtons;
    RecordListModel<AdminFilterChipRow> m_filterChips;
    RecordListModel<AdminActivityRow> m_logsModel;
};
