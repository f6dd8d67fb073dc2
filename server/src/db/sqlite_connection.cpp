/*
 * Implements Connection over the SQLite C API. Both query and execute go through run, which
 * prepares one statement, binds each SqlParam by position, steps through every row and copies each
 * column as text, so numbers arrive in the same text form PostgreSQL gives. executeScript runs
 * text without parameters through sqlite3_exec, and the transaction calls are scripts too. Errors
 * from prepare, bind and step go to fail, which throws UniqueViolation for the unique and
 * primary-key constraint codes and DatabaseError otherwise.
 */
#include "db/sqlite_connection.h"

#include <sqlite3.h>

#include <memory>

namespace avilune::server {

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Writers queue on SQLite's single write lock; this bounds how long one waits.
constexpr int busyTimeoutMilliseconds = 15000;

} // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& file) {
    // NOMUTEX drops SQLite's per-connection locking, which the one-thread-at-a-time rule of
    // Connection makes unneeded; CREATE makes a missing file.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(file.c_str(), &handle_, flags, nullptr);
    if (code != SQLITE_OK) {
        const std::string message = handle_ ? sqlite3_errmsg(handle_) : sqlite3_errstr(code);
        sqlite3_close(handle_);
        handle_ = nullptr;
        throw DatabaseError("Cannot open SQLite database " + file.string() + ": " + message);
    }
    // Extended codes are needed so that fail can tell SQLITE_CONSTRAINT_UNIQUE and
    // SQLITE_CONSTRAINT_PRIMARYKEY apart from other constraint failures.
    sqlite3_extended_result_codes(handle_, 1);
    sqlite3_busy_timeout(handle_, busyTimeoutMilliseconds);
    // WAL lets readers proceed while one connection writes.
    executeScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;");
}

SqliteConnection::~SqliteConnection() {
    sqlite3_close(handle_);
}

void SqliteConnection::fail(int code, const std::string& what) const {
    const std::string message = what + ": " + sqlite3_errmsg(handle_);
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
        throw UniqueViolation(message);
    }
    throw DatabaseError(message);
}

SqlRows SqliteConnection::run(const std::string& sql, const SqlParams& params, std::int64_t* changes) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(handle_, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr);
    // The statement is wrapped before the code is checked, so it is finalised even when fail
    // throws.
    Statement statement(raw);
    if (code != SQLITE_OK) {
        fail(code, "SQLite prepare failed");
    }
    for (std::size_t index = 0; index < params.size(); ++index) {
        const int position = static_cast<int>(index + 1);
        const auto& param = params[index];
        if (std::holds_alternative<std::nullptr_t>(param)) {
            code = sqlite3_bind_null(raw, position);
        } else if (const auto* number = std::get_if<std::int64_t>(&param)) {
            code = sqlite3_bind_int64(raw, position, *number);
        } else {
            const auto& text = std::get<std::string>(param);
            // SQLITE_TRANSIENT makes SQLite copy the text at once, so the binding does not depend
            // on params outliving the statement.
            code = sqlite3_bind_text(raw, position, text.data(), static_cast<int>(text.size()),
                                     SQLITE_TRANSIENT);
        }
        if (code != SQLITE_OK) {
            fail(code, "SQLite bind failed");
        }
    }
    SqlRows rows;
    const int columns = sqlite3_column_count(raw);
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        std::vector<std::optional<std::string>> values;
        values.reserve(static_cast<std::size_t>(columns));
        for (int column = 0; column < columns; ++column) {
            if (sqlite3_column_type(raw, column) == SQLITE_NULL) {
                values.emplace_back(std::nullopt);
                continue;
            }
            // The text is fetched before its byte count, the order in which sqlite3_column_bytes
            // reports the length of that UTF-8 text; an integer 42 comes back as "42".
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, column));
            values.emplace_back(
                std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(raw, column))));
        }
        rows.emplace_back(std::move(values));
    }
    // SQLITE_DONE is the only normal end; any other code, such as SQLITE_BUSY once the busy
    // timeout has run out, throws.
    if (code != SQLITE_DONE) {
        fail(code, "SQLite statement failed");
    }
    if (changes) {
        *changes = sqlite3_changes64(handle_);
    }
    return rows;
}

SqlRows SqliteConnection::query(const std::string& sql, const SqlParams& params) {
    return run(sql, params, nullptr);
}

std::int64_t SqliteConnection::execute(const std::string& sql, const SqlParams& params) {
    std::int64_t changes = 0;
    run(sql, params, &changes);
    return changes;
}

void SqliteConnection::executeScript(const std::string& sql) {
    char* error = nullptr;
    const int code = sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        // sqlite3_exec allocates the message with SQLite's allocator, so it is copied before
        // sqlite3_free releases it.
        const std::string message = error ? error : sqlite3_errstr(code);
        sqlite3_free(error);
        throw DatabaseError("SQLite script failed: " + message);
    }
}

void SqliteConnection::beginWrite() {
    executeScript("BEGIN IMMEDIATE");
}
void SqliteConnection::commit() {
    executeScript("COMMIT");
}
void SqliteConnection::rollback() {
    executeScript("ROLLBACK");
}

} // namespace avilune::server
