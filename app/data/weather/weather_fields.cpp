/*
 * Reads members of API objects that come in two forms and turns each into the one type the rest of
 * the code uses. Every reader first goes through present(), so absent and null members are treated
 * alike and give an empty result. A present member of the wrong type raises AppError naming the
 * key and its JSON type. Numbers are read as doubles and range-checked before any integer
 * conversion, so no cast ever sees an infinity or a value outside its target type.
 */
#include "data/weather/weather_fields.h"

#include "core/app_error.h"
#include "core/json_text.h"

#include <QDateTime>
#include <cmath>

namespace weatherfields {

namespace {

// 9999-12-31T23:59:59Z: the last second an ISO 8601 text of four-digit years holds.
constexpr qint64 lastEpochSecond = 253402300799;

// Any JSON number, integer or floating, comes back as a double; other types give none, so the
// caller can raise its own TypeError.
std::optional<double> numberOf(const Json& value) {
    if (!value.is_number())
        return std::nullopt;
    return value.get<double>();
}

} // namespace

const Json* present(const Json& object, const char* key) {
    const auto it = object.find(key);
    // A key set to null counts as absent, so {"x": null} and {} read alike.
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

bool isEpochTime(const Json& object, const char* key) {
    const Json* value = present(object, key);
    return value && value->is_number();
}

std::optional<QString> readTime(const Json& object, const char* key) {
    const Json* value = present(object, key);
    if (!value)
        return std::nullopt;
    if (value->is_string())
        return json::toQString(value->get<std::string>());
    const std::optional<double> seconds = numberOf(*value);
    if (!seconds)
        throw AppError(QStringLiteral("TypeError: field \"%1\" should be a time but is %2")
                           .arg(QLatin1String(key), json::typeName(*value)));
    // NaN, negative seconds and anything past the last four-digit-year second are refused before
    // the integer cast, so the cast never overflows.
    if (!std::isfinite(*seconds) || *seconds < 0 || *seconds > double(lastEpochSecond))
        throw AppError(
            QStringLiteral("RangeError: field \"%1\" is no time (%2)").arg(QLatin1String(key)).arg(*seconds));
    // The qint64 cast drops any fraction, so 12.9 reads as second 12.
    return QDateTime::fromSecsSinceEpoch(qint64(*seconds), Qt::UTC).toString(Qt::ISODate);
}

QString readText(const Json& object, const char* key) {
    const Json* value = present(object, key);
    if (!value)
        return {};
    if (!value->is_string() && !value->is_number())
        throw AppError(QStringLiteral("TypeError: field \"%1\" should be a string or a number but is %2")
                           .arg(QLatin1String(key), json::typeName(*value)));
    return json::valueText(*value);
}

std::optional<qint64> readWholeNumber(const Json& object, const char* key, qint64 limit) {
    const Json* value = present(object, key);
    if (!value)
        return std::nullopt;
    const std::optional<double> number = numberOf(*value);
    if (!number)
        throw AppError(QStringLiteral("TypeError: field \"%1\" should be a number but is %2")
                           .arg(QLatin1String(key), json::typeName(*value)));
    // Truncation goes toward zero, so -3.7 becomes -3 and 3.7 becomes 3. The limit is checked on
    // that whole value, so with limit 5 the value 5.9 passes as 5 while 6.0 is refused.
    const double whole = std::trunc(*number);
    if (!std::isfinite(whole) || std::abs(whole) > double(limit))
        throw AppError(QStringLiteral("RangeError: field \"%1\" is out of range (%2)")
                           .arg(QLatin1String(key))
                           .arg(*number));
    return qint64(whole);
}

} // namespace weatherfields
