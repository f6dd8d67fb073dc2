/*
 * Hands out PreferenceWatch objects parented to this PreferenceWatches, reusing one per key or
 * prefix, and emits changed on them for written keys.
 */
#include "core/preference_watch.h"

PreferenceWatch* PreferenceWatches::forKey(const QString& key) {
    // A new key gets a null slot from operator[], which is filled at once.
    PreferenceWatch*& watch = m_keys[key];
    if (!watch)
        watch = new PreferenceWatch(this);
    return watch;
}

PreferenceWatch* PreferenceWatches::forPrefix(const QString& prefix) {
    for (const auto& [watched, watch] : m_prefixes)
        if (watched == prefix)
            return watch;
    auto* watch = new PreferenceWatch(this);
    m_prefixes.append({prefix, watch});
    return watch;
}

void PreferenceWatches::announce(const QStringList& keys) {
    for (const QString& key : keys) {
        // Gathered first: a receiver may ask for new watches meanwhile.
        QList<PreferenceWatch*> told;
        if (PreferenceWatch* watch = m_keys.value(key))
            told.append(watch);
        // Overlapping prefixes such as "a" and "ab" both hear a key that starts with both.
        for (const auto& [prefix, watch] : m_prefixes)
            if (key.startsWith(prefix))
                told.append(watch);
        for (PreferenceWatch* watch : told)
            Q_EMIT watch->changed(key);
    }
}
