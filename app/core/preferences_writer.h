#pragma once

#include "core/preference_codec.h"

#include <QByteArray>
#include <QFuture>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

struct sqlite3;

// Commits changes to the preferences table on a thread of its own, one
// transaction per batch of changes, in the order they were queued, so the
// thread that queues them never waits for SQLite or the disk.
class PreferencesWriter {
public:
    // Called on the writer's thread after each batch, in order: with nothing
    // once it is committed, with the reason when it was rolled back.
    using Landed = std::function<void(const std::optional<QString>& failure)>;

    // Takes over `db`, open and set up on the file at `filePath`.
    PreferencesWriter(sqlite3* db, QByteArray filePath, Landed landed);
    // Commits everything queued before it closes the connection.
    ~PreferencesWriter();
    PreferencesWriter(const PreferencesWriter&) = delete;
    PreferencesWriter& operator=(const PreferencesWriter&) = delete;

    void queue(PreferenceChanges changes);

private:
    void run();
    std::optional<QString> commit(const PreferenceChanges& changes);
    void write(const QString& key, const std::optional<PreferenceValue>& value);
    static int afterCommit(void* writer, sqlite3* db, const char* name, int logPages);

    sqlite3* m_db;
    QByteArray m_filePath;
    Landed m_landed;
    QFuture<void> m_checkpoint; // touched on the writer's thread only
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<PreferenceChanges> m_queue;
    bool m_closing = false;
    std::thread m_thread; // last: started once everything above is ready
};
