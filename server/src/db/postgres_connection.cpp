/*
 * Implements Connection over libpq. Every statement with parameters goes through run, which turns
 * the SqlParams into text values, rewrites the placeholders into numbered form and executes with
 * PQexecParams. Scripts without parameters and the transaction calls use PQexec instead. Results
 * come back as text and are held by the Result wrapper, which clears them on every exit path.
 * Failed statements become DatabaseError, or UniqueViolation when the server reports SQLSTATE
 * 23505.
 */
#include "db/postgres_connection.h"

#include "db/placeholders.h"

#include <libpq-fe.h>

#include <memory>

namespace avilune::server {

namespace {

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

constexpr const char* uniqueViolationState = "23505";

void ignoreNotice(void*, const char*) {}

} // namespace

PostgresConnection::PostgresConnection(const std::string& connectionInfo) {
    handle_ = PQconnectdb(connectionInfo.c_str());
    // A null handle means libpq could not allocate the connection object, so there is no error
    // message to read from it.
    if (!handle_ || PQstatus(handle_) != CONNECTION_OK) {
        const std::string message = handle_ ? PQerrorMessage(handle_) : "out of memory";
        PQfinish(handle_);
        handle_ = nullptr;
        throw DatabaseError("Cannot connect to PostgreSQL: " + message);
    }
    // "already exists, skipping" notices of the schema set-up are expected.
    PQsetNoticeProcessor(handle_, ignoreNotice, nullptr);
    // Each session starts with UTF-8 client text and UTC as its time zone, whatever the server
    // defaults are.
    executeScript("SET client_encoding = 'UTF8'; SET TIME ZONE 'UTC'");
}

PostgresConnection::~PostgresConnection() {
    PQfinish(handle_);
}

bool PostgresConnection::usable() const {
    return handle_ && PQstatus(handle_) == CONNECTION_OK;
}

PGresult* PostgresConnection::run(const std::string& sql, const SqlParams& params) {
    std::vector<std::string> texts;
    // Both vectors are reserved up front so texts never reallocates; values keeps c_str pointers
    // into it, and moving short strings would leave those pointers dangling.
    texts.reserve(params.size());
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& param : params) {
        if (std::holds_alternative<std::nullptr_t>(param)) {
            texts.emplace_back();
            // A null pointer in the value array is how libpq receives SQL NULL; the empty string
            // pushed to texts is never read.
            values.push_back(nullptr);
            continue;
        }
        if (const auto* number = std::get_if<std::int64_t>(&param)) {
            texts.push_back(std::to_string(*number));
        } else {
            texts.push_back(std::get<std::string>(param));
        }
        values.push_back(texts.back().c_str());
    }
    const auto statement = numberedPlaceholders(sql);
    // No parameter types are given, so the server infers them, and both parameters and results use
    // text format.
    Result result(PQexecParams(handle_, statement.c_str(), static_cast<int>(values.size()), nullptr,
                               values.data(), nullptr, nullptr, 0));
    const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
        const std::string message = std::string("PostgreSQL statement failed: ") + PQerrorMessage(handle_);
        if (state && std::string(state) == uniqueViolationState) {
            throw UniqueViolation(message);
        }
        throw DatabaseError(message);
    }
    // Ownership of the result passes to the caller, which wraps it in Result again.
    return result.release();
}

SqlRows PostgresConnection::query(const std::string& sql, const SqlParams& params) {
    Result result(run(sql, params));
    SqlRows rows;
    const int count = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    rows.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        std::vector<std::optional<std::string>> values;
        values.reserve(static_cast<std::size_t>(columns));
        for (int column = 0; column < columns; ++column) {
            if (PQgetisnull(result.get(), row, column)) {
                values.emplace_back(std::nullopt);
            } else {
                values.emplace_back(
                    std::string(PQgetvalue(result.get(), row, column),
                                static_cast<std::size_t>(PQgetlength(result.get(), row, column))));
            }
        }
        rows.emplace_back(std::move(values));
    }
    return rows;
}

std::int64_t PostgresConnection::execute(const std::string& sql, const SqlParams& params) {
    Result result(run(sql, params));
    const std::string changed = PQcmdTuples(result.get());
    // PQcmdTuples gives the count as text, for example "3" after an UPDATE of three rows, and an
    // empty string for commands that report no count, such as BEGIN.
    return changed.empty() ? 0 : std::stoll(changed);
}

void PostgresConnection::executeScript(const std::string& sql) {
    Result result(PQexec(handle_, sql.c_str()));
    const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw DatabaseError(std::string("PostgreSQL script failed: ") + PQerrorMessage(handle_));
    }
}

void PostgresConnection::beginWrite() {
    executeScript("BEGIN");
}
void PostgresConnection::commit() {
    executeScript("COMMIT");
}
void PostgresConnection::rollback() {
    executeScript("ROLLBACK");
}

} // namespace avilune::server
