/*
 * Parses JSON text or bytes after a quick scan that refuses deep nesting, and turns library parse
 * errors into FormatError. It also converts strings between QString and the library's UTF-8
 * std::string. The read helpers fetch one field of an object, giving a fallback when it is absent
 * or null. A field of another type raises an AppError naming the field and the type found, with
 * the object check and wording shared through field and wrongType.
 */
#include "core/json.h"

#include "core/app_error.h"
#include "core/json_format_error.h"

namespace json {

namespace {

// The documents read here nest a handful of levels. Copying, comparing or writing a
// value recurses once per level, and so does the parser itself when an object grows
// after a deeply nested member (its ordered members are copied, not moved), so a
// document nested a few hundred thousand deep would exhaust the stack: refuse it first.
constexpr int maxNesting = 512;

void refuseDeepNesting(const char* text, const char* end) {
    // Counts open brackets outside strings in one pass without checking syntax, which the parser
    // does afterwards.
    int depth = 0;
    bool inString = false;
    for (const char* at = text; at != end; ++at) {
        const char c = *at;
        if (inString) {
            // A backslash skips the next character, so an escaped quote inside a string does not
            // end it.
            if (c == '\\' && at + 1 != end)
                ++at;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // For example, 513 opening brackets in a row throw at the 513th, before the parser
            // recurses at all.
            if (++depth > maxNesting)
                throw FormatError(QStringLiteral("nested more than %1 levels deep").arg(maxNesting));
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

} // namespace

Json parse(const QString& text) {
    // The text is converted to UTF-8 first, so the scan and the parser see the same bytes.
    const std::string bytes = toStd(text);
    refuseDeepNesting(bytes.data(), bytes.data() + bytes.size());
    try {
        return Json::parse(bytes);
    } catch (const Json::exception& error) {
        // Not only syntax: a number too large for a double is refused while parsing too.
        throw FormatError(QString::fromUtf8(error.what()));
    }
}

Json parseBytes(const QByteArray& bytes) {
    refuseDeepNesting(bytes.constData(), bytes.constData() + bytes.size());
    try {
        return Json::parse(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const Json::exception& error) {
        throw FormatError(QString::fromUtf8(error.what()));
    }
}

QString dump(const Json& value) {
    return toQString(value.dump());
}

QString toQString(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string toStd(const QString& text) {
    return text.toUtf8().toStdString();
}

QString typeName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::object:
        return "object";
    case Json::value_t::array:
        return "array";
    case Json::value_t::string:
        return "string";
    case Json::value_t::boolean:
        return "boolean";
    // Signed and unsigned integers share one name in messages, while floats are reported as
    // "number".
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "integer";
    case Json::value_t::number_float:
        return "number";
    default:
        return "binary";
    }
}

namespace {

const Json* field(const Json& object, const char* key) {
    // Calling a reader on a non-object is an error about the caller's value, not a missing field.
    if (!object.is_object())
        throw AppError("TypeError: expected an object but found " + typeName(object));
    auto it = object.find(key);
    // An explicit null counts as absent, so {"name": null} yields the fallback just like a missing
    // key.
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

[[noreturn]] void wrongType(const char* key, const char* expected, const Json& value) {
    throw AppError(QStringLiteral("TypeError: field \"%1\" should be %2 but is %3")
                       .arg(QString::fromUtf8(key), QString::fromUtf8(expected), typeName(value)));
}

} // namespace

QString readString(const Json& object, const char* key, const QString& fallback) {
    const Json* value = field(object, key);
    if (!value)
        return fallback;
    if (!value->is_string())
        wrongType(key, "a string", *value);
    return toQString(value->get_ref<const std::string&>());
}

qint64 readInt(const Json& object, const char* key, qint64 fallback) {
    const Json* value = field(object, key);
    if (!value)
        return fallback;
    // A float such as 3.0 is refused here even though it is whole; readDouble accepts both
    // integers and floats.
    if (!value->is_number_integer())
        wrongType(key, "an integer", *value);
    return value->get<qint64>();
}

double readDouble(const Json& object, const char* key, double fallback) {
    const Json* value = field(object, key);
    if (!value)
        return fallback;
    if (!value->is_number())
        wrongType(key, "a number", *value);
    return value->get<double>();
}

bool readBool(const Json& object, const char* key, bool fallback) {
    const Json* value = field(object, key);
    if (!value)
        return fallback;
    if (!value->is_boolean())
        wrongType(key, "a boolean", *value);
    return value->get<bool>();
}

QStringList readStringList(const Json& object, const char* key) {
    const Json* value = field(object, key);
    if (!value)
        return {};
    if (!value->is_array())
        wrongType(key, "an array", *value);
    QStringList result;
    for (const Json& element : *value) {
        // One non-string element fails the whole list, and the error names the array's key with
        // the element's type.
        if (!element.is_string())
            wrongType(key, "an array of strings", element);
        result.append(toQString(element.get_ref<const std::string&>()));
    }
    return result;
}

Json readArray(const Json& object, const char* key) {
    const Json* value = field(object, key);
    if (!value)
        return Json::array();
    if (!value->is_array())
        wrongType(key, "an array", *value);
    // Returns a copy of the array, so callers may keep it beyond the source document.
    return *value;
}

Json readObject(const Json& object, const char* key) {
    const Json* value = field(object, key);
    if (!value)
        return Json::object();
    if (!value->is_object())
        wrongType(key, "an object", *value);
    return *value;
}

std::optional<QString> readOptionalString(const Json& object, const char* key) {
    // field is consulted first, so absent or null gives nullopt, while a present value of the
    // wrong type still throws from readString.
    if (!field(object, key))
        return std::nullopt;
    return readString(object, key);
}

std::optional<qint64> readOptionalInt(const Json& object, const char* key) {
    if (!field(object, key))
        return std::nullopt;
    return readInt(object, key);
}

const Json& requireObject(const Json& value, const QString& what) {
    if (!value.is_object())
        throw AppError("TypeError: " + what + " should be an object but is " + typeName(value));
    return value;
}

} // namespace json
