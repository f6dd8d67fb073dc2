#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

// Every JSON document of the program goes through ordered_json: it keeps key
// order on output and tells integers from reals.
using Json = nlohmann::ordered_json;

namespace json {

// Parses text; invalid JSON raises AppError naming the parse problem.
Json parse(const QString& text);
// The same for UTF-8 bytes as they came from the network.
Json parseBytes(const QByteArray& bytes);
QString dump(const Json& value);

QString toQString(const std::string& text);
std::string toStd(const QString& text);

// Name of a value's JSON type as shown in error messages ("string", "number"...).
QString typeName(const Json& value);

// Typed field readers. An absent key or null yields the fallback; any other
// wrong type raises AppError naming the field and both types. `object` itself
// must be a JSON object.
QString readString(const Json& object, const char* key, const QString& fallback = {});
qint64 readInt(const Json& object, const char* key, qint64 fallback = 0);
double readDouble(const Json& object, const char* key, double fallback = 0.0); // accepts integers too
bool readBool(const Json& object, const char* key, bool fallback = false);
QStringList readStringList(const Json& object, const char* key);
// Array or object members; absent/null yields an empty array/object.
Json readArray(const Json& object, const char* key);
Json readObject(const Json& object, const char* key);

// Optional variants: absent/null gives nullopt, wrong type still raises.
std::optional<QString> readOptionalString(const Json& object, const char* key);
std::optional<qint64> readOptionalInt(const Json& object, const char* key);

// Raises AppError unless the value is an object.
const Json& requireObject(const Json& value, const QString& what);

} // namespace json
