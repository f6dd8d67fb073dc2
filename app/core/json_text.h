#pragma once

#include "core/json.h"

#include <QString>

namespace json {

// The text a value shows as: a string without its quotes, a number in
// decimal, true/false, null as "null", arrays and objects as compact JSON.
QString valueText(const Json& value);

} // namespace json
