/*
 * Turns account, user-list and activity records into the ordered JSON objects that API answers
 * carry. ordered_json keeps insertion order, so the order written here is the key order clients
 * see. Integer timestamps go through utcTimeText. Missing values are handled two ways: userJson
 * writes last_login as null, while the admin and activity objects leave absent keys out.
 */
#include "http/api_json.h"

#include "core/time_text.h"

namespace avilune::server {

namespace {

using nlohmann::ordered_json;

// Gives JSON null for an absent time, so the key is still written.
ordered_json timeOrNull(const std::optional<std::int64_t>& at) {
    return at ? ordered_json(utcTimeText(*at)) : ordered_json(nullptr);
}

// Adds the key only when a value exists; an empty but present string is still written.
void putIfPresent(ordered_json& object, const char* key, const std::optional<std::string>& value) {
    if (value) {
        object[key] = *value;
    }
}

void putTimeIfPresent(ordered_json& object, const char* key, const std::optional<std::int64_t>& at) {
    if (at) {
        object[key] = utcTimeText(*at);
    }
}

} // namespace

// created_at always has a value, last_login is null for a user without one, and auth_token appears
// only when a token is passed.
ordered_json userJson(const UserRecord& user, const std::optional<std::string>& token) {
    ordered_json json{{"id", user.id},
                      {"username", user.username},
                      {"email", user.email},
                      {"is_admin", user.isAdmin},
                      {"email_verified", user.emailVerified},
                      {"created_at", utcTimeText(user.createdAt)},
                      {"last_login", timeOrNull(user.lastLogin)}};
    if (token) {
        json["auth_token"] = *token;
    }
    return json;
}

ordered_json adminUserJson(const UserRecord& user) {
    ordered_json json{{"id", user.id},
                      {"username", user.username},
                      {"email", user.email},
                      {"is_admin", user.isAdmin},
                      {"is_banned", user.isBanned},
                      {"email_verified", user.emailVerified},
                      {"created_at", utcTimeText(user.createdAt)}};
    // Unlike userJson, a missing last_login is left out here rather than written as null.
    putTimeIfPresent(json, "last_login", user.lastLogin);
    return json;
}

ordered_json activityJson(const ActivityEntry& entry) {
    ordered_json json{{"id", entry.id}, {"action", entry.action}};
    putIfPresent(json, "actor_name", entry.actorName);
    putIfPresent(json, "target_name", entry.targetName);
    putIfPresent(json, "details", entry.details);
    // Set after the optional keys, so created_at is the last key in the written object.
    json["created_at"] = utcTimeText(entry.createdAt);
    return json;
}

ordered_json overviewJson(const AdminOverview& overview) {
    const auto& stats = overview.stats;
    // logins_7d comes from the overview itself, not from its stats, but is listed among the stat
    // keys.
    ordered_json statsJson{{"total_users", stats.totalUsers}, {"email_verified", stats.emailVerified},
                           {"active_24h", stats.active24h},   {"active_7d", stats.active7d},
                           {"logins_7d", overview.logins7d},  {"banned", stats.banned},
                           {"new_24h", stats.new24h},         {"new_7d", stats.new7d},
                           {"admins", stats.admins}};
    putTimeIfPresent(statsJson, "last_registration", stats.lastRegistration);
    putTimeIfPresent(statsJson, "last_login", stats.lastLogin);

    // Both arrays are built explicitly so empty lists are written as [] rather than null.
    ordered_json users = ordered_json::array();
    for (const auto& user : overview.users) {
        users.push_back(adminUserJson(user));
    }
    ordered_json recent = ordered_json::array();
    for (const auto& entry : overview.recentActivity) {
        recent.push_back(activityJson(entry));
    }
    return ordered_json{{"stats", statsJson}, {"users", users}, {"recent_activity", recent}};
}

} // namespace avilune::server
