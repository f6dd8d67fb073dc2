/*
 * Turns the account server's JSON into the strings the administration panel shows. member() is the
 * common reader: it gives null for a non-object, a missing key or JSON null. Every helper built on
 * it therefore treats an explicit null like an absent field and falls back to its own default
 * text.
 */
#include "data/admin/admin_format.h"

#include "core/json_text.h"

namespace AdminFormat {

// Prefix tests come before exact ones, so "admin_login" is red; "register" and any action not
// listed are cyan.
QString logActionColor(const QString& action) {
    if (action.startsWith("admin"))
        return "red";
    if (action == "login")
        return "green";
    if (action == "register")
        return "cyan";
    if (action.startsWith("verify") || action.startsWith("reset"))
        return "amber";
    return "cyan";
}

const Json* member(const Json& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

QString memberText(const Json& object, const char* key) {
    const Json* value = member(object, key);
    return value ? json::valueText(*value) : QString();
}

bool isTrue(const Json* value) {
    return value && value->is_boolean() && value->get<bool>();
}

bool isTrueOrOne(const Json* value) {
    if (!value)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    // Compared as a double, so 1 and 1.0 count, while 2 or the text "1" do not.
    return value->is_number() && value->get<double>() == 1.0;
}

QString formatTimestamp(const Json* value) {
    if (!value)
        return "N/A";
    const QString text = json::valueText(*value);
    if (text.size() >= 16)
        return text.left(16);
    if (text.size() >= 10)
        return text.left(10);
    return text;
}

QString formatDate(const Json* value) {
    if (!value)
        return "N/A";
    return json::valueText(*value).left(10);
}

QString statText(const Json& stats, const char* key) {
    const Json* value = member(stats, key);
    return value ? json::valueText(*value) : QStringLiteral("0");
}

namespace {
double count(const Json& stats, const char* key) {
    const Json* value = member(stats, key);
    return value && value->is_number() ? value->get<double>() : 0.0;
}
} // namespace

// With 8 users and 1 verified: 1 / 8 × 100 = 12.5, shown as "12.5"; a negative total also gives
// "0.0".
QString verifiedPercent(const Json& stats) {
    const double total = count(stats, "total_users");
    if (total <= 0)
        return "0.0";
    return QString::number(count(stats, "email_verified") / total * 100.0, 'f', 1);
}

} // namespace AdminFormat
