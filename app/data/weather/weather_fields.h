#pragma once

#include "core/json.h"

#include <QString>
#include <optional>

// Field readers for the aviation weather data API, which sends two forms of
// the same documents: times as ISO 8601 texts or as UNIX epoch seconds, and
// some keys under more than one name.
namespace weatherfields {

// The member, or none when it is absent or null.
const Json* present(const Json& object, const char* key);

// A time as an ISO 8601 UTC text: texts are kept as sent, epoch seconds are
// converted. Other types, and numbers no calendar holds, raise AppError.
std::optional<QString> readTime(const Json& object, const char* key);

// True when the member is a time sent as epoch seconds.
bool isEpochTime(const Json& object, const char* key);

// The text of a member: a text as sent, a number in decimal; "" when absent
// or null. Other types raise AppError.
QString readText(const Json& object, const char* key);

// A number cut to its integer part; raises AppError for other types and for
// values beyond ±limit.
std::optional<qint64> readWholeNumber(const Json& object, const char* key, qint64 limit);

} // namespace weatherfields
