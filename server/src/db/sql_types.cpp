/*
 * Parses integer columns from their text form; integer reads NULL as 0, while optionalInteger
 * reads it as empty.
 */
#include "db/sql_types.h"

#include <charconv>

namespace avilune::server {

std::int64_t SqlRow::integer(std::size_t column) const {
    const auto& value = values_.at(column);
    if (!value) {
        return 0;
    }
    std::int64_t number = 0;
    const auto* end = value->data() + value->size();
    const auto [position, error] = std::from_chars(value->data(), end, number);
    // The whole text must parse: "12x", " 12" and "+5" all throw, as does any value beyond the
    // int64 range.
    if (error != std::errc() || position != end) {
        throw DatabaseError("Column " + std::to_string(column) + " is not an integer: " + *value);
    }
    return number;
}

std::optional<std::int64_t> SqlRow::optionalInteger(std::size_t column) const {
    if (isNull(column)) {
        return std::nullopt;
    }
    return integer(column);
}

} // namespace avilune::server
