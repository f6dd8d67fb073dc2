#pragma once

#include "core/json.h"

#include <QString>
#include <optional>

// The account record, as the account server sends it and as the session cache
// keeps it.
struct User {
    qint64 id = 0;
    QString username;
    QString email;
    bool isAdmin = false;
    bool emailVerified = false;
    std::optional<QString> authToken;
    std::optional<QString> createdAt;
    std::optional<QString> lastLogin;

    // Raises AppError (a type error) when a field has a type it may not have.
    static User fromJson(const Json& object);
    // Reads the "user" member of an account server answer (an absent one raises as
    // null does).
    static User fromAnswer(const Json& answer);
    // The cached form: no session token, flags as booleans, absent texts as null.
    Json toJson() const;
};
