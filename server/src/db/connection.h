#pragma once

#include "db/sql_types.h"

#include <string>

namespace avilune::server {

enum class SqlDialect { sqlite, postgresql };

// One session with the database, used by one thread at a time. Statements use "?"
// placeholders whatever the back end.
class Connection {
public:
    virtual ~Connection() = default;

    virtual SqlRows query(const std::string& sql, const SqlParams& params = {}) = 0;
    // Returns the number of rows changed.
    virtual std::int64_t execute(const std::string& sql, const SqlParams& params = {}) = 0;
    // Several statements without parameters, for schema changes only.
    virtual void executeScript(const std::string& sql) = 0;

    // Starts a transaction that will write; SQLite takes its write lock here so two
    // writers never deadlock upgrading a read lock.
    virtual void beginWrite() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;

    virtual SqlDialect dialect() const = 0;
    // False once the link to the database is lost; the pool then replaces the connection.
    virtual bool usable() const = 0;
};

} // namespace avilune::server
