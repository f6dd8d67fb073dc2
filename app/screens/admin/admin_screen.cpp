#include "screens/admin/admin_screen.h"

#include "core/app_error.h"
#include "core/detached_task.h"
#include "core/json_text.h"
#include "data/admin/admin_format.h"
#include "data/services/auth_service.h"
#include "navigation/navigator.h"
#include "providers/auth_provider.h"
#include "shell/app_state.h"

using namespace AdminFormat;

namespace {

QVariantMap row(const QString& label, const QString& value, const QString& color) {
    return {{"label", label}, {"value", value}, {"color", color}};
}

// One line of the activity: colour, action badge, who did what to whom, when.
QVariantMap activityEntry(const Json& entry) {
    const QString action = memberText(entry, "action");
    const Json* actor = member(entry, "actor_name");
    const Json* target = member(entry, "target_name");
    const Json* createdAt = member(entry, "created_at");
    const Json* id = member(entry, "id");
    return {{"entryId", id ? json::valueText(*id) : QString()},
            {"action", action.toUpper()},
            {"color", logActionColor(action)},
            {"actor", actor ? json::valueText(*actor) : QStringLiteral("Unknown")},
            {"hasTarget", target != nullptr},
            {"target", target ? json::valueText(*target) : QString()},
            {"time", createdAt ? formatTimestamp(createdAt) : QString()},
            {"fullTime", createdAt ? json::valueText(*createdAt) : QString()},
            {"details", memberText(entry, "details")}};
}

struct FilterChip {
    const char* label;
    const char* value;
};
constexpr FilterChip filterChipList[] = {
    {"ALL", ""}, {"LOGIN", "login"}, {"REGISTER", "register"}, {"ADMIN", "admin"}};

} // namespace

AdminScreen::AdminScreen(AppState& state, QObject* parent)
    : ScreenController(parent), m_state(state),
      m_usersModel({"userId", "username", "email", "isAdmin", "isBanned", "isSelf", "registered", "lastLogin",
                    "verified"},
                   "userId"),
      m_logsModel(
          {"entryId", "action", "color", "actor", "hasTarget", "target", "time", "fullTime", "details"},
          "entryId") {
    connect(&state.auth(), &AuthProvider::changed, this, &AdminScreen::changed);
    connect(this, &AdminScreen::changed, this, &AdminScreen::syncModels);
}

void AdminScreen::syncModels() {
    QList<QVariantMap> users;
    for (const QVariant& card : listedUsers())
        users.append(card.toMap());
    m_usersModel.setRows(users);
    QList<QVariantMap> logs;
    for (const QVariant& entry : logEntries())
        logs.append(entry.toMap());
    m_logsModel.setRows(logs);
}

void AdminScreen::onShown() {
    if (!m_started) {
        m_started = true;
        detach(loadData(), "Loading the administration data");
    }
}

void AdminScreen::setUserSearch(const QString& text) {
    m_userSearch = text.toLower();
    Q_EMIT changed();
}

void AdminScreen::selectTab(int index) {
    if (index < 0 || index > 2)
        return;
    m_selectedTab = index;
    Q_EMIT changed();
    if (index == 2 && !m_logsLoaded)
        detach(loadLogs(), "Loading the activity log");
}

void AdminScreen::refresh() {
    detach(loadData(), "Loading the administration data");
    if (m_logsLoaded)
        detach(loadLogs(), "Loading the activity log");
}

void AdminScreen::retry() {
    detach(loadData(), "Loading the administration data");
}

void AdminScreen::chooseFilter(const QString& value) {
    m_logFilter = value;
    m_logsLoaded = false;
    Q_EMIT changed();
    detach(loadLogs(), "Loading the activity log");
}

QCoro::Task<> AdminScreen::loadData() {
    const ShownGuard guard = this->guard();
    AuthService& service = m_state.authService();
    m_isLoading = true;
    m_errorMessage.reset();
    Q_EMIT changed();
    try {
        const Json answer = co_await service.adminGetUsers();
        if (!guard.shown())
            co_return;
        Json stats = json::readObject(answer, "stats");
        Json users = json::readArray(answer, "users");
        Json recent = json::readArray(answer, "recent_activity");
        m_stats = std::move(stats);
        m_users = std::move(users);
        m_recentActivity = std::move(recent);
    } catch (const std::exception& error) {
        if (!guard.shown())
            co_return;
        m_errorMessage = withoutExceptionPrefix(errorText(error));
    }
    m_isLoading = false;
    Q_EMIT changed();
}

QCoro::Task<> AdminScreen::loadLogs() {
    const ShownGuard guard = this->guard();
    AuthService& service = m_state.authService();
    m_logsLoading = true;
    Q_EMIT changed();
    std::optional<QString> filter;
    if (!m_logFilter.isEmpty())
        filter = m_logFilter;
    try {
        const Json answer = co_await service.adminGetLogs(filter);
        if (!guard.shown())
            co_return;
        Json logs = json::readArray(answer, "logs");
        auto total = answer.find("total");
        m_logsTotal = total == answer.end() ? Json(nullptr) : *total;
        m_logs = std::move(logs);
        m_logsLoaded = true;
    } catch (const std::exception& error) {
        if (!guard.shown())
            co_return;
        showSnack(withoutExceptionPrefix(errorText(error)), false);
    }
    m_logsLoading = false;
    Q_EMIT changed();
}

void AdminScreen::showUserActions(int index) {
    const QList<const Json*> users = matchingUsers();
    if (index < 0 || index >= users.size())
        return;
    m_sheetUser = *users[index];
    overlayOpened(&m_sheetUser, [this] { closeActionSheet(); });
    Q_EMIT changed();
}

void AdminScreen::closeActionSheet() {
    m_sheetUser.reset();
    overlayClosed(&m_sheetUser);
    Q_EMIT changed();
}

void AdminScreen::runSheetAction(const QString& action) {
    if (!m_sheetUser)
        return;
    const Json* id = member(*m_sheetUser, "id");
    const bool actionable = id && id->is_number_integer() && !isOwnAccount(*m_sheetUser);
    const qint64 userId = actionable ? id->get<qint64>() : 0;
    closeActionSheet();
    if (!actionable)
        return;
    if (action == "delete")
        detach(deleteUser(userId), QStringLiteral("Deleting a user"));
    else if (action == "set_admin" || action == "remove_admin" || action == "ban" || action == "unban")
        detach(runUserAction(userId, action), QStringLiteral("User action ") + action);
}

QCoro::Task<> AdminScreen::runUserAction(qint64 userId, QString action) {
    const ShownGuard guard = this->guard();
    AuthService& service = m_state.authService();
    try {
        co_await service.adminUserAction(userId, action);
        if (!guard.alive())
            co_return;
        co_await loadData();
    } catch (const std::exception& error) {
        if (guard.shown())
            showSnack(withoutExceptionPrefix(errorText(error)), false);
    }
}

QCoro::Task<> AdminScreen::deleteUser(qint64 userId) {
    const ShownGuard guard = this->guard();
    AuthService& service = m_state.authService();
    ConfirmRequest request;
    request.title = QStringLiteral("DELETE USER?");
    request.titleColor = QColor("#FF0000");
    request.message = QStringLiteral("This action cannot be undone.");
    request.no = {QStringLiteral("CANCEL"), QColor("#AAAAAA")};
    request.yes = {QStringLiteral("CONFIRM"), QColor("#FF0000"), true};
    const bool confirmed = co_await confirm(request);
    if (!confirmed || !guard.shown())
        co_return;
    try {
        co_await service.adminDeleteUser(userId);
        if (!guard.alive())
            co_return;
        co_await loadData();
        if (guard.shown())
            showSnack("User deleted", true);
    } catch (const std::exception& error) {
        if (guard.shown())
            showSnack(withoutExceptionPrefix(errorText(error)), false);
    }
}

void AdminScreen::showSnack(const QString& text, bool success) {
    if (success)
        m_messages.showSuccess(text);
    else
        m_messages.showFailure(text);
}

bool AdminScreen::isOwnAccount(const Json& user) const {
    const std::optional<User>& signedIn = m_state.auth().user();
    const Json* id = member(user, "id");
    return signedIn && id && id->is_number_integer() && id->get<qint64>() == signedIn->id;
}

QList<const Json*> AdminScreen::matchingUsers() const {
    QList<const Json*> result;
    for (const Json& user : m_users) {
        if (!user.is_object())
            continue;
        if (!m_userSearch.isEmpty() && !memberText(user, "username").toLower().contains(m_userSearch) &&
            !memberText(user, "email").toLower().contains(m_userSearch))
            continue;
        result.append(&user);
    }
    return result;
}

QVariantList AdminScreen::quickStats() const {
    return {row("USERS", statText(m_stats, "total_users"), "accent"),
            row("ONLINE 24H", statText(m_stats, "active_24h"), "amber"),
            row("BANNED", statText(m_stats, "banned"), "red")};
}

QVariantList AdminScreen::userStats() const {
    return {row("TOTAL USERS", statText(m_stats, "total_users"), "accent"),
            row("ACTIVE (24H)", statText(m_stats, "active_24h"), "green"),
            row("ACTIVE (7D)", statText(m_stats, "active_7d"), "green"),
            row("ADMINS", statText(m_stats, "admins"), "accent"),
            row("BANNED", statText(m_stats, "banned"), "red")};
}

QVariantList AdminScreen::growthStats() const {
    QVariantMap divider{{"divider", true}};
    return {row("NEW (24H)", statText(m_stats, "new_24h"), "green"),
            row("NEW (7D)", statText(m_stats, "new_7d"), "green"),
            row("VERIFIED", statText(m_stats, "email_verified") + " (" + verifiedPercent(m_stats) + "%)",
                "accent"),
            divider,
            row("LOGINS (7D)", statText(m_stats, "logins_7d"), "amber"),
            row("LAST REGISTRATION", formatTimestamp(member(m_stats, "last_registration")), "accent"),
            row("LAST LOGIN", formatTimestamp(member(m_stats, "last_login")), "green")};
}

QVariantList AdminScreen::recentActivity() const {
    QVariantList entries;
    for (const Json& entry : m_recentActivity)
        if (entry.is_object())
            entries.append(activityEntry(entry));
    return entries;
}

QVariantList AdminScreen::listedUsers() const {
    QVariantList cards;
    for (const Json* user : matchingUsers()) {
        const Json* id = member(*user, "id");
        cards.append(QVariantMap{{"userId", id ? json::valueText(*id) : QString()},
                                 {"username", memberText(*user, "username")},
                                 {"email", memberText(*user, "email")},
                                 {"isAdmin", isTrue(member(*user, "is_admin"))},
                                 {"isBanned", isTrue(member(*user, "is_banned"))},
                                 {"isSelf", isOwnAccount(*user)},
                                 {"registered", formatDate(member(*user, "created_at"))},
                                 {"lastLogin", formatDate(member(*user, "last_login"))},
                                 {"verified", isTrueOrOne(member(*user, "email_verified"))}});
    }
    return cards;
}

QVariantMap AdminScreen::actionSheet() const {
    if (!m_sheetUser)
        return {};
    const Json& user = *m_sheetUser;
    const Json* id = member(user, "id");
    const Json* createdAt = member(user, "created_at");
    const Json* lastLogin = member(user, "last_login");
    QVariantList buttons;
    if (id && id->is_number_integer() && !isOwnAccount(user)) {
        buttons.append(
            isTrue(member(user, "is_admin"))
                ? QVariantMap{{"label", "REMOVE ADMIN"}, {"color", "amber"}, {"action", "remove_admin"}}
                : QVariantMap{{"label", "SET ADMIN"}, {"color", "accent"}, {"action", "set_admin"}});
        buttons.append(isTrue(member(user, "is_banned"))
                           ? QVariantMap{{"label", "UNBAN"}, {"color", "green"}, {"action", "unban"}}
                           : QVariantMap{{"label", "BAN USER"}, {"color", "red"}, {"action", "ban"}});
        buttons.append(QVariantMap{{"label", "DELETE USER"}, {"color", "red"}, {"action", "delete"}});
    }
    return {{"username", memberText(user, "username")},
            {"email", memberText(user, "email")},
            {"details", "ID: " + (id ? json::valueText(*id) : QStringLiteral("null")) + "  |  Joined: " +
                            (createdAt ? json::valueText(*createdAt) : QStringLiteral("N/A"))},
            {"lastLogin", lastLogin ? "Last login: " + json::valueText(*lastLogin) : QString()},
            {"buttons", buttons}};
}

QVariantList AdminScreen::filterChips() const {
    QVariantList chips;
    for (const FilterChip& chip : filterChipList)
        chips.append(QVariantMap{{"label", chip.label},
                                 {"value", chip.value},
                                 {"selected", m_logFilter == QLatin1String(chip.value)}});
    return chips;
}

QString AdminScreen::logsTotal() const {
    return m_logsTotal.is_null() ? "0" : json::valueText(m_logsTotal);
}

QVariantList AdminScreen::logEntries() const {
    QVariantList entries;
    for (const Json& entry : m_logs)
        if (entry.is_object())
            entries.append(activityEntry(entry));
    return entries;
}
