/*
 * Strings yield their contents unquoted; every other value yields compact dump() text.
 */
#include "core/json_text.h"

namespace json {

QString valueText(const Json& value) {
    if (value.is_string())
        return toQString(value.get_ref<const std::string&>());
    return toQString(value.dump());
}

} // namespace json
