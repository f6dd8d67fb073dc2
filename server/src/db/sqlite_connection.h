/*
 * Declares the SQLite-backed Connection, forward-declaring sqlite3 so files that include this one
 * do not need sqlite3.h.
 */
#pragma once

#include "db/connection.h"

#include <filesystem>

struct sqlite3;

namespace avilune::server {

class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(const std::filesystem::path& file);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    SqlRows query(const std::string& sql, const SqlParams& params) override;
    std::int64_t execute(const std::string& sql, const SqlParams& params) override;
    void executeScript(const std::string& sql) override;
    void beginWrite() override;
    void commit() override;
    void rollback() override;
    SqlDialect dialect() const override { return SqlDialect::sqlite; }
    // The constructor throws unless it opened a handle, so every object that finishes construction
    // reports true here.
    bool usable() const override { return handle_ != nullptr; }

private:
    SqlRows run(const std::string& sql, const SqlParams& params, std::int64_t* changes);
    // [[noreturn]] lets run call fail in its error branches without a return after them.
    [[noreturn]] void fail(int code, const std::string& what) const;

    sqlite3* handle_ = nullptr;
};

} // namespace avilune::server
