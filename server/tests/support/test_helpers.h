/*
 * Small helpers for tests: converting text to QString, checking that text has the "YYYY-MM-DD
 * HH:MM:SS" shape, and reading one integer from a query.
 */
#pragma once

#include "db/database.h"

#include <QString>

#include <regex>
#include <string>

namespace avilune::server::testing {

inline QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// "YYYY-MM-DD HH:MM:SS"
inline bool isTimeText(const std::string& text) {
    static const std::regex pattern(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
    return std::regex_match(text, pattern);
}

inline std::int64_t countRows(Database& database, const std::string& sql, const SqlParams& params = {}) {
    auto connection = database.acquire();
    // Takes the first column of the first row, so the query must return at least one row, as
    // COUNT(*) always does.
    return connection->query(sql, params).at(0).integer(0);
}

} // namespace avilune::server::testing
