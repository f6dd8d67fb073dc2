#include "db/database.h"

#include "db/postgres_connection.h"
#include "db/sqlite_connection.h"
#include "security/private_files.h"

namespace avilune::server {

namespace {

bool isPostgresUrl(const std::string& url) {
    return url.starts_with("postgresql://") || url.starts_with("postgres://") ||
           url.find('=') != std::string::npos;
}

std::filesystem::path sqlitePath(const std::string& url, const std::filesystem::path& dataDir) {
    if (url.empty()) {
        return dataDir / "avilune.sqlite3";
    }
    if (url.starts_with("sqlite:")) {
        return url.substr(std::string("sqlite:").size());
    }
    throw DatabaseError("Unrecognised database_url; use sqlite:PATH or a postgresql:// address");
}

} // namespace

Database::Database(Factory factory, std::size_t size, SqlDialect dialect)
    : factory_(std::move(factory)), size_(size), dialect_(dialect) {}

Database::Lease::~Lease() {
    if (owner_ && connection_) {
        owner_->release(std::move(connection_));
    }
}

Database::Lease Database::acquire() {
    std::unique_lock lock(mutex_);
    // First come, first served: without the tickets a thread arriving just as a
    // connection comes back could take it from one that has waited long, and under
    // load some requests would wait for seconds.
    const auto ticket = nextTicket_++;
    available_.wait(
        lock, [this, ticket] { return ticket == servedTicket_ && (!idle_.empty() || opened_ < size_); });
    ++servedTicket_;
    available_.notify_all();
    if (!idle_.empty()) {
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(connection));
    }
    ++opened_;
    lock.unlock();
    try {
        return Lease(*this, factory_());
    } catch (...) {
        lock.lock();
        --opened_;
        available_.notify_all();
        throw;
    }
}

void Database::release(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(mutex_);
    if (connection->usable()) {
        idle_.push_back(std::move(connection));
    } else {
        --opened_;
    }
    available_.notify_all();
}

std::unique_ptr<Database> openDatabase(const std::string& url, const std::filesystem::path& dataDir,
                                       std::size_t poolSize) {
    if (isPostgresUrl(url)) {
        return std::make_unique<Database>([url] { return std::make_unique<PostgresConnection>(url); },
                                          poolSize, SqlDialect::postgresql);
    }
    const auto file = sqlitePath(url, dataDir);
    if (file.has_parent_path()) {
        createMissingDirectories(file.parent_path());
    }
    // The write-ahead log and shared-memory files SQLite creates take the database
    // file's mode; ones left by an older version are narrowed as well.
    makePrivateFile(file);
    for (const auto* suffix : {"-wal", "-shm", "-journal"}) {
        narrowIfPresent(std::filesystem::path(file).concat(suffix));
    }
    return std::make_unique<Database>([file] { return std::make_unique<SqliteConnection>(file); }, poolSize,
                                      SqlDialect::sqlite);
}

std::string describeDatabase(const std::string& url, const std::filesystem::path& dataDir) {
    if (isPostgresUrl(url)) {
        return "PostgreSQL";
    }
    return "SQLite " + sqlitePath(url, dataDir).string();
}

} // namespace avilune::server
