#pragma once

#include "core/preference_codec.h"
#include "core/preference_write.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

class PreferenceWatch;
class PreferenceWatches;
class PreferencesWriter;
struct sqlite3;

// The persistent key-value store of booleans, texts and lists of texts.
// Reads are served from memory. A write changes what readers see at once and
// answers a PreferenceWrite that finishes once the write is stored (raising
// AppError when it could not be); a store may also raise at once. Typed reads
// raise AppError when the stored value has another type. Used from one thread.
class PreferencesStore {
public:
    PreferencesStore();
    virtual ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    virtual std::optional<PreferenceValue> value(const QString& key) const = 0;
    virtual QStringList keys() const = 0;
    virtual PreferenceWrite setValue(const QString& key, const PreferenceValue& value) = 0;
    virtual PreferenceWrite remove(const QString& key) = 0;
    // All the changes or none: a store that fails part-way puts back what it had
    // already changed. The base writes them one by one.
    virtual PreferenceWrite apply(const PreferenceChanges& changes);
    // Finishes once every write made before it has finished, stored or not;
    // never raises.
    virtual PreferenceWrite whenWritten() { return PreferenceWrite::done(); }

    // Whoever keeps a copy of some keys hears through these when another part
    // of the app has written them: `changed` is emitted on this thread, from
    // the event loop, after each write of the key has landed (for a prefix:
    // of each key that starts with it). The store owns the watch and hands
    // the same one to everyone asking for the same key or prefix.
    PreferenceWatch* watch(const QString& key);
    PreferenceWatch* watchPrefix(const QString& prefix);

    bool contains(const QString& key) const { return value(key).has_value(); }
    std::optional<bool> getBool(const QString& key) const;
    std::optional<QString> getString(const QString& key) const;
    std::optional<QStringList> getStringList(const QString& key) const;
    PreferenceWrite setBool(const QString& key, bool v) { return setValue(key, v); }
    PreferenceWrite setString(const QString& key, const QString& v) { return setValue(key, v); }
    PreferenceWrite setStringList(const QString& key, const QStringList& v) { return setValue(key, v); }

protected:
    // Tells the watches of `keys` now (on the store's thread).
    void announce(const QStringList& keys);
    // Tells them from the event loop, once the writer's call has returned.
    void announceLater(const QStringList& keys);
    // Lives on the store's thread: the target of calls posted to it.
    QObject& context();

private:
    std::unique_ptr<PreferenceWatches> m_watches;
};

// Holds everything in memory; the fallback when the file cannot be used, and
// the base of the file-backed store's cache. A write is stored at once.
class MemoryPreferencesStore : public PreferencesStore {
public:
    std::optional<PreferenceValue> value(const QString& key) const override;
    QStringList keys() const override;
    PreferenceWrite setValue(const QString& key, const PreferenceValue& value) override;
    PreferenceWrite remove(const QString& key) override;

protected:
    // Changes the value readers see, and nothing else.
    void put(const QString& key, const std::optional<PreferenceValue>& value);

private:
    QHash<QString, PreferenceValue> m_values;
};

// One key-value table (key, type, value) in a SQLite file, WAL mode. The whole
// table is read into memory on opening. A file that cannot be opened or is
// damaged is left untouched: the store then runs in memory for this run.
// Writes are committed on a thread of their own, in the order they were made;
// a write that the file refuses is taken back from what readers see (unless a
// later write of the same key is still under way). A commit appends to the
// write-ahead log without waiting for the disk; the log is folded back into
// the file on another thread once it has grown.
class SqlitePreferencesStore : public MemoryPreferencesStore {
public:
    explicit SqlitePreferencesStore(const QString& filePath);
    // Commits every write made before it closes the file; their waiters are
    // not resumed.
    ~SqlitePreferencesStore() override;

    bool isPersistent() const { return m_writer != nullptr; }

    PreferenceWrite setValue(const QString& key, const PreferenceValue& value) override;
    PreferenceWrite remove(const QString& key) override;
    // In one transaction: a process killed meanwhile leaves none of them.
    PreferenceWrite apply(const PreferenceChanges& changes) override;
    PreferenceWrite whenWritten() override;

    static QString defaultFilePath();

private:
    struct Unstored {
        int writes = 0;                       // under way
        std::optional<PreferenceValue> value; // what the file holds
    };
    struct UnderWay {
        PreferenceChanges changes;
        PreferenceWrite::Promise promise;
        QList<PreferenceWrite::Promise> followers; // whenWritten() asked after it
    };

    sqlite3* open(const QString& filePath);
    PreferenceWrite write(const PreferenceChanges& changes);
    void landed(const std::optional<QString>& failure);

    QHash<QString, Unstored> m_unstored;
    std::deque<UnderWay> m_underWay;
    std::unique_ptr<PreferencesWriter> m_writer;
};
