/*
 * Drives the administration panel. loadData fetches the stats, users and recent activity in one
 * AuthService call, loadLogs fetches the activity log on demand, and the raw Json is kept on the
 * object. Every changed signal, the auth provider's included, rebuilds all eight list models from
 * that Json through syncModels, so state changes only need to emit changed. Data loads on the
 * first show and logs when their tab is first picked or the filter changes; each user action or
 * deletion reloads the data afterwards. The action sheet holds a copy of one user and is
 * registered as an overlay.
 */
#include "screens/admin/admin_screen.h"

#include "core/app_error.h"
#include "core/detached_task.h"
#include "core/json_text.h"
#include "data/admin/admin_format.h"
#include "data/services/auth_service.h"
#include "navigation/navigator.h"
#include "providers/auth_provider.h"
#include "shell/app_state.h"
#include "theme/palette.h"

using namespace AdminFormat;

namespace {

// dividerAbove keeps its false default; growthStatRows sets it where needed.
AdminStatRow stat(const QString& label, const QString& value, const QString& accent) {
    return {.label = label, .value = value, .accent = accent};
}

// The lines of an activity list: colour, action badge, who did what to whom, when.
QList<AdminActivityRow> activityRows(const Json& entries) {
    // Non-object entries are skipped. A missing actor shows as "Unknown", and hasTarget follows
    // whether member found target_name. time is formatTimestamp's short form, while fullTime is
    // the raw text.
    QList<AdminActivityRow> rows;
    for (const Json& entry : entries) {
        if (!entry.is_object())
            continue;
        const QString action = memberText(entry, "action");
        const Json* actor = member(entry, "actor_name");
        const Json* target = member(entry, "target_name");
        const Json* createdAt = member(entry, "created_at");
        const Json* id = member(entry, "id");
        rows.append({.entryId = id ? json::valueText(*id) : QString(),
                     .action = action.toUpper(),
                     .color = logActionColor(action),
                     .actor = actor ? json::valueText(*actor) : QStringLiteral("Unknown"),
                     .hasTarget = target != nullptr,
                     .target = target ? json::valueText(*target) : QString(),
                     .time = createdAt ? formatTimestamp(createdAt) : QString(),
                     .fullTime = createdAt ? json::valueText(*createdAt) : QString(),
                     .details = memberText(entry, "details")});
    }
    return rows;
}

struct FilterChip {
    const char* label;
    const char* value;
};
// The values are the server's action filters; the empty one for ALL makes loadLogs send no filter
// at all.
constexpr FilterChip filterChipList[] = {
    {"ALL", ""}, {"LOGIN", "login"}, {"REGISTER", "register"}, {"ADMIN", "admin"}};

} // namespace

AdminScreen::AdminScreen(AppState& state, QObject* parent)
    : ScreenController(parent), m_auth(*state.services().auth), m_state(state) {
    connect(&state.auth(), &AuthProvider::changed, this, &AdminScreen::changed);
    connect(this, &AdminScreen::changed, this, &AdminScreen::syncModels);
    // syncModels runs once here so the models are filled before any signal.
    syncModels();
}

void AdminScreen::syncModels() {
    m_quickStats.setRows(quickStatRows());
    m_userStats.setRows(userStatRows());
    m_growthStats.setRows(growthStatRows());
    m_recentActivityModel.setRows(activityRows(m_recentActivity));
    m_usersModel.setRows(userRows());
    m_sheetButtons.setRows(sheetButtonRows());
    m_filterChips.setRows(filterChipRows());
    m_logsModel.setRows(activityRows(m_logs));
}

void AdminScreen::onShown() {
    // m_started makes this load only on the first show; refresh and retry reload later.
    if (!m_started) {
        m_started = true;
        detach(loadData(), "Loading the administration data");
    }
}

void AdminScreen::setUserSearch(const QString& text) {
    // Lowered once here, and matchingUsers lowers the username and email, so "OB" matches a
    // username "bob".
    m_userSearch = text.toLower();
    Q_EMIT changed();
}

void AdminScreen::selectTab(int index) {
    // Tabs run from 0 to 2, and other indexes are ignored. Tab 2, the log, loads the first time it
    // is picked or after a filter change left it unloaded.
    if (index < 0 || index > 2)
        return;
    m_selectedTab = index;
    Q_EMIT changed();
    if (index == 2 && !m_logsLoaded)
        detach(loadLogs(), "Loading the activity log");
}

void AdminScreen::refresh() {
    detach(loadData(), "Loading the administration data");
    // Logs reload only when they were loaded before, so an unvisited log tab costs no request.
    if (m_logsLoaded)
        detach(loadLogs(), "Loading the activity log");
}

void AdminScreen::retry() {
    detach(loadData(), "Loading the administration data");
}

void AdminScreen::chooseFilter(const QString& value) {
    m_logFilter = value;
    // Marked unloaded first, so a failed load is retried when tab 2 is picked again.
    m_logsLoaded = false;
    Q_EMIT changed();
    detach(loadLogs(), "Loading the activity log");
}

QCoro::Task<> AdminScreen::loadData() {
    const ShownGuard guard = this->guard();
    AuthService& service = m_auth;
    m_isLoading = true;
    m_errorMessage.reset();
    Q_EMIT changed();
    try {
        const Json answer = co_await service.adminGetUsers();
        if (!guard.shown())
            co_return;
        // All three parts are read into locals before any member is assigned, so stats, users and
        // activity change together.
        Json stats = json::readObject(answer, "stats");
        Json users = json::readArray(answer, "users");
        Json recent = json::readArray(answer, "recent_activity");
        m_stats = std::move(stats);
        m_users = std::move(users);
        m_recentActivity = std::move(recent);
    } catch (const std::exception& error) {
        if (!guard.shown())
            co_return;
        // The message is kept without the exception prefix and not capitalised; the old data stays
        // in place.
        m_errorMessage = withoutExceptionPrefix(errorText(error));
    }
    m_isLoading = false;
    Q_EMIT changed();
}

QCoro::Task<> AdminScreen::loadLogs() {
    const ShownGuard guard = this->guard();
    AuthService& service = m_auth;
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
        // A missing total is stored as null, which logsTotal shows as "0".
        m_logsTotal = total == answer.end() ? Json(nullptr) : *total;
        m_logs = std::move(logs);
        m_logsLoaded = true;
    } catch (const std::exception& error) {
        if (!guard.shown())
            co_return;
        // A log failure shows only as a snack; m_logs and m_logsLoaded keep their previous values.
        showSnack(withoutExceptionPrefix(errorText(error)), false);
    }
    m_logsLoading = false;
    Q_EMIT changed();
}

void AdminScreen::showUserActions(int index) {
    // The index is into the filtered list, in the same order userRows uses for the cards, so it
    // stays right while the search is unchanged.
    const QList<const Json*> users = matchingUsers();
    if (index < 0 || index >= users.size())
        return;
    // A copy, so reloading m_users neither changes the sheet nor leaves it pointing into replaced
    // data; its address opens and closes the overlay.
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
    // Id and ownership are read before closeActionSheet resets m_sheetUser.
    const Json* id = member(*m_sheetUser, "id");
    const bool actionable = id && id->is_number_integer() && !isOwnAccount(*m_sheetUser);
    const qint64 userId = actionable ? id->get<qint64>() : 0;
    closeActionSheet();
    // A non-integer id or the administrator's own account closes the sheet and runs nothing,
    // matching sheetButtonRows showing no buttons. Any unknown action is ignored.
    if (!actionable)
        return;
    if (action == "delete")
        detach(deleteUser(userId), QStringLiteral("Deleting a user"));
    else if (action == "set_admin" || action == "remove_admin" || action == "ban" || action == "unban")
        detach(runUserAction(userId, action), QStringLiteral("User action ") + action);
}

// action is taken by value so the coroutine keeps its own copy after the caller returns.
QCoro::Task<> AdminScreen::runUserAction(qint64 userId, QString action) {
    const ShownGuard guard = this->guard();
    AuthService& service = m_auth;
    try {
        co_await service.adminUserAction(userId, action);
        if (!guard.alive())
            co_return;
        // loadData reports its own failures, so this catch sees only a failed action.
        co_await loadData();
    } catch (const std::exception& error) {
        if (guard.shown())
            showSnack(withoutExceptionPrefix(errorText(error)), false);
    }
}

QCoro::Task<> AdminScreen::deleteUser(qint64 userId) {
    const ShownGuard guard = this->guard();
    AuthService& service = m_auth;
    ConfirmRequest request;
    request.title = QStringLiteral("DELETE USER?");
    request.titleRole = QStringLiteral("fixedRed");
    request.message = QStringLiteral("This action cannot be undone.");
    request.no = {QStringLiteral("CANCEL"), QStringLiteral("fixedSecondaryText")};
    request.yes = {QStringLiteral("CONFIRM"), QStringLiteral("fixedRed"), true};
    // Nothing is sent unless the request is confirmed and the screen is still shown.
    const bool confirmed = co_await confirm(request);
    if (!confirmed || !guard.shown())
        co_return;
    try {
        co_await service.adminDeleteUser(userId);
        if (!guard.alive())
            co_return;
        co_await loadData();
        // The snack follows the reload, so the success shows over the updated list.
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
    // False with no signed-in user or with a missing or non-integer id.
    return signedIn && id && id->is_number_integer() && id->get<qint64>() == signedIn->id;
}

QList<const Json*> AdminScreen::matchingUsers() const {
    // These are pointers into m_users, valid until loadData replaces it. Non-objects are skipped,
    // and an empty search keeps every object.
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

QList<AdminStatRow> AdminScreen::quickStatRows() const {
    return {stat("USERS", statText(m_stats, "total_users"), "cyan"),
            stat("ONLINE 24H", statText(m_stats, "active_24h"), "amber"),
            stat("BANNED", statText(m_stats, "banned"), "red")};
}

QList<AdminStatRow> AdminScreen::userStatRows() const {
    return {stat("TOTAL USERS", statText(m_stats, "total_users"), "cyan"),
            stat("ACTIVE (24H)", statText(m_stats, "active_24h"), "green"),
            stat("ACTIVE (7D)", statText(m_stats, "active_7d"), "green"),
            stat("ADMINS", statText(m_stats, "admins"), "cyan"),
            stat("BANNED", statText(m_stats, "banned"), "red")};
}

QList<AdminStatRow> AdminScreen::growthStatRows() const {
    AdminStatRow logins = stat("LOGINS (7D)", statText(m_stats, "logins_7d"), "amber");
    logins.dividerAbove = true;
    // The divider sets the login rows apart from the new-account and verified rows above.
    return {stat("NEW (24H)", statText(m_stats, "new_24h"), "green"),
            stat("NEW (7D)", statText(m_stats, "new_7d"), "green"),
            stat("VERIFIED", statText(m_stats, "email_verified") + " (" + verifiedPercent(m_stats) + "%)",
                 "cyan"),
            logins,
            stat("LAST REGISTRATION", formatTimestamp(member(m_stats, "last_registration")), "cyan"),
            stat("LAST LOGIN", formatTimestamp(member(m_stats, "last_login")), "green")};
}

QList<AdminUserRow> AdminScreen::userRows() const {
    QList<AdminUserRow> cards;
    for (const Json* user : matchingUsers()) {
        const Json* id = member(*user, "id");
        // verified reads through isTrueOrOne, where admin and banned read through isTrue.
        cards.append({.userId = id ? json::valueText(*id) : QString(),
                      .username = memberText(*user, "username"),
                      .email = memberText(*user, "email"),
                      .isAdmin = isTrue(member(*user, "is_admin")),
                      .isBanned = isTrue(member(*user, "is_banned")),
                      .isSelf = isOwnAccount(*user),
                      .registered = formatDate(member(*user, "created_at")),
                      .lastLogin = formatDate(member(*user, "last_login")),
                      .verified = isTrueOrOne(member(*user, "email_verified"))});
    }
    return cards;
}

QString AdminScreen::sheetUsername() const {
    return m_sheetUser ? memberText(*m_sheetUser, "username") : QString();
}

QString AdminScreen::sheetEmail() const {
    return m_sheetUser ? memberText(*m_sheetUser, "email") : QString();
}

QString AdminScreen::sheetDetails() const {
    if (!m_sheetUser)
        return {};
    const Json* id = member(*m_sheetUser, "id");
    const Json* createdAt = member(*m_sheetUser, "created_at");
    // With an id of 42 and no created_at this gives "ID: 42  |  Joined: N/A".
    return "ID: " + (id ? json::valueText(*id) : QStringLiteral("null")) +
           "  |  Joined: " + (createdAt ? json::valueText(*createdAt) : QStringLiteral("N/A"));
}

QString AdminScreen::sheetLastLogin() const {
    const Json* lastLogin = m_sheetUser ? member(*m_sheetUser, "last_login") : nullptr;
    return lastLogin ? "Last login: " + json::valueText(*lastLogin) : QString();
}

QList<AdminSheetButtonRow> AdminScreen::sheetButtonRows() const {
    if (!m_sheetUser)
        return {};
    const Json& user = *m_sheetUser;
    const Json* id = member(user, "id");
    // No buttons for a non-integer id or the own account, the same test runSheetAction makes.
    if (!id || !id->is_number_integer() || isOwnAccount(user))
        return {};
    // Each of the first two is a toggle: an admin who is not banned gets REMOVE ADMIN, BAN USER
    // and DELETE USER.
    return {isTrue(member(user, "is_admin"))
                ? AdminSheetButtonRow{.action = "remove_admin", .label = "REMOVE ADMIN", .accent = "amber"}
                : AdminSheetButtonRow{.action = "set_admin", .label = "SET ADMIN", .accent = "cyan"},
            isTrue(member(user, "is_banned"))
                ? AdminSheetButtonRow{.action = "unban", .label = "UNBAN", .accent = "green"}
                : AdminSheetButtonRow{.action = "ban", .label = "BAN USER", .accent = "red"},
            {.action = "delete", .label = "DELETE USER", .accent = "red"}};
}

QList<AdminFilterChipRow> AdminScreen::filterChipRows() const {
    QList<AdminFilterChipRow> chips;
    for (const FilterChip& chip : filterChipList)
        chips.append(
            {.label = chip.label, .value = chip.value, .selected = m_logFilter == QLatin1String(chip.value)});
    return chips;
}

QString AdminScreen::logsTotal() const {
    return m_logsTotal.is_null() ? "0" : json::valueText(m_logsTotal);
}
