#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace avilune::server {

// A bound parameter: every value reaches the database through one of these, never
// through the statement text.
using SqlParam = std::variant<std::nullptr_t, std::int64_t, std::string>;
using SqlParams = std::vector<SqlParam>;

inline SqlParam optionalParam(const std::optional<std::int64_t>& value) {
    return value ? SqlParam(*value) : SqlParam(nullptr);
}
inline SqlParam optionalParam(const std::optional<std::string>& value) {
    return value ? SqlParam(*value) : SqlParam(nullptr);
}

// One result row; both back ends hand over values in their text form.
class SqlRow {
public:
    explicit SqlRow(std::vector<std::optional<std::string>> values) : values_(std::move(values)) {}

    bool isNull(std::size_t column) const { return !values_.at(column).has_value(); }
    std::string text(std::size_t column) const { return values_.at(column).value_or(std::string()); }
    std::optional<std::string> optionalText(std::size_t column) const { return values_.at(column); }
    std::int64_t integer(std::size_t column) const;
    std::optional<std::int64_t> optionalInteger(std::size_t column) const;
    bool flag(std::size_t column) const { return integer(column) != 0; }

private:
    std::vector<std::optional<std::string>> values_;
};

using SqlRows = std::vector<SqlRow>;

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A UNIQUE or PRIMARY KEY constraint refused a row.
class UniqueViolation : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

} // namespace avilune::server
