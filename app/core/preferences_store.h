#pragma once

#include <QFuture>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <variant>

using PreferenceValue = std::variant<bool, QString, QStringList>;
// Keys with their new values, or with none to remove them.
using PreferenceChanges = QList<std::pair<QString, std::optional<PreferenceValue>>>;

// The persistent key-value store of booleans, texts and lists of texts.
// Reads are served from memory; writes raise AppError when they cannot be
// persisted. Typed reads raise AppError when the stored value has another type.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual std::optional<PreferenceValue> value(const QString& key) const = 0;
    virtual QStringList keys() const = 0;
    virtual void setValue(const QString& key, const PreferenceValue& value) = 0;
    virtual void remove(const QString& key) = 0;
    // All the changes or none: a store that fails part-way puts back what it had
    // already changed before it raises. The base writes them one by one.
    virtual void apply(const PreferenceChanges& changes);

    bool contains(const QString& key) const { return value(key).has_value(); }
    std::optional<bool> getBool(const QString& key) const;
    std::optional<QString> getString(const QString& key) const;
    std::optional<QStringList> getStringList(const QString& key) const;
    void setBool(const QString& key, bool v) { setValue(key, v); }
    void setString(const QString& key, const QString& v) { setValue(key, v); }
    void setStringList(const QString& key, const QStringList& v) { setValue(key, v); }
};

// Holds everything in memory; the fallback when the file cannot be used, and
// the base of the file-backed store's cache.
class MemoryPreferencesStore : public PreferencesStore {
public:
    std::optional<PreferenceValue> value(const QString& key) const override;
    QStringList keys() const override;
    void setValue(const QString& key, const PreferenceValue& value) override;
    void remove(const QString& key) override;

protected:
    QHash<QString, PreferenceValue> m_values;
};

struct sqlite3;

// One key-value table (key, type, value) in a SQLite file, WAL mode. The whole
// table is read into memory on opening. A file that cannot be opened or is
// damaged is left untouched: the store then runs in memory for this run.
// A write appends to the write-ahead log without waiting for the disk; the
// log is folded back into the file on a worker thread once it has grown, so
// no write waits for a disk sync either.
class SqlitePreferencesStore : public MemoryPreferencesStore {
public:
    explicit SqlitePreferencesStore(const QString& filePath);
    ~SqlitePreferencesStore() override;
    SqlitePreferencesStore(const SqlitePreferencesStore&) = delete;
    SqlitePreferencesStore& operator=(const SqlitePreferencesStore&) = delete;

    bool isPersistent() const { return m_db != nullptr; }

    void setValue(const QString& key, const PreferenceValue& value) override;
    void remove(const QString& key) override;
    // In one transaction: a process killed meanwhile leaves none of them.
    void apply(const PreferenceChanges& changes) override;

    static QString defaultFilePath();

private:
    void open(const QString& filePath);
    void execute(const char* sql, const QString& key, const char* type, const QString& text);
    void write(const QString& key, const std::optional<PreferenceValue>& value);
    static int afterCommit(void* store, sqlite3* db, const char* name, int logPages);

    QString m_filePath;
    sqlite3* m_db = nullptr;
    QFuture<void> m_checkpoint;
};
