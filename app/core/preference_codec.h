#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <variant>

using PreferenceValue = std::variant<bool, QString, QStringList>;
// Keys with their new values, or with none to remove them.
using PreferenceChanges = QList<std::pair<QString, std::optional<PreferenceValue>>>;

// How a value is kept in the preferences table: a type tag and a text.
namespace preferencecodec {

const char* typeTag(const PreferenceValue& value);
// "a boolean", "a text" or "a list of texts", for messages.
QString typeLabel(const PreferenceValue& value);
QString encode(const PreferenceValue& value);
// Nothing for an unknown tag or a damaged text.
std::optional<PreferenceValue> decode(const QString& type, const QString& text);

} // namespace preferencecodec
