/*
 * Converts preference values to the type tag and text kept in a table row, and back: booleans as
 * "1" or "0", texts as they are, lists as a JSON array of strings such as ["a","b"].
 */
#include "core/preference_codec.h"

#include "core/json.h"

namespace preferencecodec {

const char* typeTag(const PreferenceValue& value) {
    // Indices follow the variant's order: 0 bool, 1 QString, anything else the string list.
    switch (value.index()) {
    case 0:
        return "bool";
    case 1:
        return "string";
    default:
        return "string_list";
    }
}

QString typeLabel(const PreferenceValue& value) {
    switch (value.index()) {
    case 0:
        return "a boolean";
    case 1:
        return "a text";
    default:
        return "a list of texts";
    }
}

QString encode(const PreferenceValue& value) {
    if (auto* flag = std::get_if<bool>(&value))
        return *flag ? "1" : "0";
    if (auto* text = std::get_if<QString>(&value))
        return *text;
    Json list = Json::array();
    for (const QString& item : std::get<QStringList>(value))
        list.push_back(json::toStd(item));
    return json::dump(list);
}

std::optional<PreferenceValue> decode(const QString& type, const QString& text) {
    // Any text other than "1" decodes as false, not as damage.
    if (type == "bool")
        return PreferenceValue(text == "1");
    if (type == "string")
        return PreferenceValue(text);
    if (type == "string_list") {
        // Parsed without exceptions: bad text gives a discarded value, which is not an array, so
        // the result is nullopt.
        Json list = Json::parse(json::toStd(text), nullptr, false);
        if (!list.is_array())
            return std::nullopt;
        QStringList items;
        for (const Json& item : list) {
            if (!item.is_string())
                return std::nullopt;
            items.append(json::toQString(item.get<std::string>()));
        }
        return PreferenceValue(items);
    }
    return std::nullopt;
}

} // namespace preferencecodec
