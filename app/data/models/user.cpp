#include "data/models/user.h"

namespace {

// The server writes its flags as true or as the number 1; anything else is false.
bool readFlag(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end())
        return false;
    if (it->is_boolean())
        return it->get<bool>();
    return it->is_number() && it->get<double>() == 1.0;
}

Json optionalText(const std::optional<QString>& text) {
    return text ? Json(json::toStd(*text)) : Json(nullptr);
}

} // namespace

User User::fromAnswer(const Json& answer) {
    // Refer to the member rather than copy it: a copy recurses as deep as the value nests.
    static const Json none;
    const auto it = answer.find("user");
    return fromJson(it == answer.end() ? none : *it);
}

User User::fromJson(const Json& object) {
    json::requireObject(object, "user");
    User user;
    user.id = json::readInt(object, "id");
    user.username = json::readString(object, "username");
    user.email = json::readString(object, "email");
    user.isAdmin = readFlag(object, "is_admin");
    user.emailVerified = readFlag(object, "email_verified");
    user.authToken = json::readOptionalString(object, "auth_token");
    user.createdAt = json::readOptionalString(object, "created_at");
    user.lastLogin = json::readOptionalString(object, "last_login");
    return user;
}

Json User::toJson() const {
    Json object = Json::object();
    object["id"] = id;
    object["username"] = json::toStd(username);
    object["email"] = json::toStd(email);
    object["is_admin"] = isAdmin;
    object["email_verified"] = emailVerified;
    object["created_at"] = optionalText(createdAt);
    object["last_login"] = optionalText(lastLogin);
    return object;
}
