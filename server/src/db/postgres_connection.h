/*
 * Declares the libpq-backed Connection; pg_conn and pg_result are forward-declared as the struct
 * tags behind libpq's PGconn and PGresult, so files that include this one do not need libpq-fe.h.
 */
#pragma once

#include "db/connection.h"

struct pg_conn;
struct pg_result;

namespace avilune::server {

class PostgresConnection final : public Connection {
public:
    // connectionInfo: a libpq connection string or postgresql:// address.
    explicit PostgresConnection(const std::string& connectionInfo);
    ~PostgresConnection() override;
    // Copying is deleted because the destructor finishes handle_, and two copies would finish the
    // same connection.
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    SqlRows query(const std::string& sql, const SqlParams& params) override;
    std::int64_t execute(const std::string& sql, const SqlParams& params) override;
    void executeScript(const std::string& sql) override;
    void beginWrite() override;
    void commit() override;
    void rollback() override;
    SqlDialect dialect() const override { return SqlDialect::postgresql; }
    bool usable() const override;

private:
    pg_result* run(const std::string& sql, const SqlParams& params);

    pg_conn* handle_ = nullptr;
};

} // namespace avilune::server
