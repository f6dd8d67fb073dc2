#include "core/preferences_writer.h"

#include "core/app_error.h"

#include <QtConcurrent>
#include <sqlite3.h>

namespace {

// The write-ahead log is folded back into the file once it holds this many
// pages (SQLite's own default).
constexpr int logPagesBeforeCheckpoint = 1000;

// Copies the log's pages into the file through a connection of its own, with
// the disk syncs this takes; writes go on meanwhile. The next write starts
// the log over once all of it is in the file, so a few rounds catch up with
// pages written during the first.
void checkpoint(const QByteArray& filePath) {
    sqlite3* db = nullptr;
    // A new connection finds the log once it has read the file's header.
    if (sqlite3_open_v2(filePath.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK) {
        for (int round = 0; round < 4; ++round) {
            int logPages = 0, copiedPages = 0;
            if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copiedPages) !=
                    SQLITE_OK ||
                copiedPages >= logPages)
                break;
        }
    }
    sqlite3_close(db);
}

} // namespace

PreferencesWriter::PreferencesWriter(sqlite3* db, QByteArray filePath, Landed landed)
    : m_db(db), m_filePath(std::move(filePath)), m_landed(std::move(landed)) {
    // Folds are started from the writer's thread; the shared pool is made
    // here, on the application's thread, where it can belong to the application.
    QThreadPool::globalInstance();
    // In place of SQLite's own checkpoints, which would hold up the next write.
    sqlite3_wal_hook(m_db, &PreferencesWriter::afterCommit, this);
    m_thread = std::thread([this] { run(); });
}

PreferencesWriter::~PreferencesWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_wake.notify_one();
    m_thread.join();
    m_checkpoint.waitForFinished();
    sqlite3_close(m_db);
}

void PreferencesWriter::queue(PreferenceChanges changes) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(changes));
    }
    m_wake.notify_one();
}

void PreferencesWriter::run() {
    for (;;) {
        PreferenceChanges changes;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_closing || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            changes = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // The values were last touched on the queuing thread; only their
        // shared data is read here, which Qt's counting makes safe.
        m_landed(commit(changes));
    }
}

int PreferencesWriter::afterCommit(void* context, sqlite3*, const char*, int logPages) {
    auto* writer = static_cast<PreferencesWriter*>(context);
    if (logPages >= logPagesBeforeCheckpoint && writer->m_checkpoint.isFinished())
        writer->m_checkpoint = QtConcurrent::run(checkpoint, writer->m_filePath);
    return SQLITE_OK;
}

std::optional<QString> PreferencesWriter::commit(const PreferenceChanges& changes) {
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return "Could not write preferences: " + QString::fromUtf8(sqlite3_errmsg(m_db));
    try {
        for (const auto& [key, value] : changes)
            write(key, value);
        if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw AppError("Could not write preferences: " + QString::fromUtf8(sqlite3_errmsg(m_db)));
    } catch (const AppError& error) {
        // Left open by a failed COMMIT too; nothing of it may stay.
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return error.message();
    }
    return std::nullopt;
}

void PreferencesWriter::write(const QString& key, const std::optional<PreferenceValue>& value) {
    const char* sql = value ? "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3)"
                              " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"
                            : "DELETE FROM preferences WHERE key = ?1";
    sqlite3_stmt* statement = nullptr;
    int status = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
    if (status == SQLITE_OK) {
        const QByteArray keyBytes = key.toUtf8();
        sqlite3_bind_text(statement, 1, keyBytes.constData(), int(keyBytes.size()), SQLITE_TRANSIENT);
        if (value) {
            const QByteArray textBytes = preferencecodec::encode(*value).toUtf8();
            sqlite3_bind_text(statement, 2, preferencecodec::typeTag(*value), -1, SQLITE_STATIC);
            sqlite3_bind_text(statement, 3, textBytes.constData(), int(textBytes.size()), SQLITE_TRANSIENT);
        }
        status = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    if (status != SQLITE_DONE)
        throw AppError("Could not write preference \"" + key +
                       "\": " + QString::fromUtf8(sqlite3_errmsg(m_db)));
}
