#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <utility>

// Tells of the writes to one key, or to every key under one prefix, once they
// have landed. Made and owned by the store (see PreferencesStore::watch);
// connect to `changed`, and Qt drops the connection with its receiver.
class PreferenceWatch : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    // `key` holds something new, or a refused write of it was taken back:
    // read it again from the store.
    void changed(const QString& key);
};

// One store's watches: one object per key and one per prefix, made when first
// asked for and shared by everyone who asks for it, so a subscriber hears of
// its own keys only and a write costs one lookup plus a pass over the
// prefixes (a handful: the kinds of cached data).
class PreferenceWatches : public QObject {
public:
    using QObject::QObject;

    PreferenceWatch* forKey(const QString& key);
    PreferenceWatch* forPrefix(const QString& prefix);

    // Emits on this thread, now, for each key, on its watch and on those of
    // the prefixes it starts with.
    void announce(const QStringList& keys);

private:
    QHash<QString, PreferenceWatch*> m_keys;
    QList<std::pair<QString, PreferenceWatch*>> m_prefixes;
};
