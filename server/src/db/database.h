#pragma once

#include "db/connection.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace avilune::server {

// A fixed-size pool of connections shared by the request threads. Connections are
// opened on demand and replaced when their link breaks.
class Database {
public:
    using Factory = std::function<std::unique_ptr<Connection>()>;

    Database(Factory factory, std::size_t size, SqlDialect dialect);

    // A connection borrowed for the length of one request; returns itself to the pool.
    class Lease {
    public:
        Lease(Database& owner, std::unique_ptr<Connection> connection)
            : owner_(&owner), connection_(std::move(connection)) {}
        Lease(Lease&& other) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        ~Lease();

        Connection& operator*() const { return *connection_; }
        Connection* operator->() const { return connection_.get(); }

    private:
        Database* owner_;
        std::unique_ptr<Connection> connection_;
    };

    Lease acquire();
    SqlDialect dialect() const { return dialect_; }

private:
    void release(std::unique_ptr<Connection> connection);

    Factory factory_;
    std::size_t size_;
    SqlDialect dialect_;
    std::size_t opened_ = 0;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::uint64_t nextTicket_ = 0;
    std::uint64_t servedTicket_ = 0;
    std::mutex mutex_;
    std::condition_variable available_;
};

// Picks the back end from the address: "postgresql://" or "postgres://" addresses and
// libpq "key=value" strings go to PostgreSQL, "sqlite:PATH" and an empty address
// (a file in the data directory) to SQLite.
std::unique_ptr<Database> openDatabase(const std::string& url, const std::filesystem::path& dataDir,
                                       std::size_t poolSize);

// A description of the address for the log, without any password it may carry.
std::string describeDatabase(const std::string& url, const std::filesystem::path& dataDir);

} // namespace avilune::server
