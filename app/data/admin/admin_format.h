#pragma once

#include "core/json.h"

#include <QString>

// How the administration panel shows what the account server sends.
namespace AdminFormat {

// Colour of an activity entry by its action, as a palette role: "red", "green", "cyan" or "amber".
QString logActionColor(const QString& action);

// Overview times: "N/A" when missing; else the first 16 characters when there
// are 16 or more, the first 10 when there are 10 to 15, the whole text otherwise.
QString formatTimestamp(const Json* value);
// User list dates: "N/A" when missing; else at most the first 10 characters.
QString formatDate(const Json* value);

// A statistic as text, whatever its JSON type; "0" when missing or null.
QString statText(const Json& stats, const char* key);
// Share of verified users with one decimal ("66.7"); "0.0" without users.
// Counts that are not numbers count as 0.
QString verifiedPercent(const Json& stats);

// A member of an object, or null when missing or JSON null.
const Json* member(const Json& object, const char* key);
// A member's text ("" when missing or null).
QString memberText(const Json& object, const char* key);
// Exactly JSON true.
bool isTrue(const Json* value);
// The server writes some flags as true or as 1.
bool isTrueOrOne(const Json* value);

} // namespace AdminFormat
