/*
 * Keeps five boolean settings with fixed defaults, loads them from the preference store in init,
 * and flips, announces and stores one setting per toggle call. Until init runs, the getters return
 * the defaults.
 */
#include "providers/settings_provider.h"

#include "core/app_error.h"
#include "core/preferences_store.h"

SettingsProvider::SettingsProvider(PreferencesStore& store, QObject* parent)
    : QObject(parent), m_store(store) {}

void SettingsProvider::init() {
    try {
        // A key absent from the store leaves the field at its default.
        const auto load = [this](const QString& key, bool& field) {
            if (auto stored = m_store.getBool(key))
                field = *stored;
        };
        load(soundKey, m_soundEnabled);
        load(hapticKey, m_hapticEnabled);
        load(nightModeKey, m_nightMode);
        load(challengeResponseKey, m_challengeResponseMode);
        load(skipWarningKey, m_skipWarning);
    } catch (const AppError&) {
        // A wrong-typed value ends the load; what was read so far stays.
    }
    // Emitted even after an early stop, so listeners see whatever was loaded.
    Q_EMIT changed();
}

void SettingsProvider::toggleSound() {
    toggle(m_soundEnabled, soundKey);
}
void SettingsProvider::toggleHaptic() {
    toggle(m_hapticEnabled, hapticKey);
}
void SettingsProvider::toggleNightMode() {
    toggle(m_nightMode, nightModeKey);
}
void SettingsProvider::toggleChallengeResponseMode() {
    toggle(m_challengeResponseMode, challengeResponseKey);
}
void SettingsProvider::toggleSkipWarning() {
    toggle(m_skipWarning, skipWarningKey);
}

void SettingsProvider::toggle(bool& field, const QString& key) {
    field = !field;
    Q_EMIT changed();
    // Written after notifying, so a failed write still leaves the flipped value in memory.
    saveSetting(key, field);
}

void SettingsProvider::saveSetting(const QString& key, bool value) {
    try {
        m_store.setBool(key, value);
    } catch (const AppError&) {
        // The new value holds for this run even when it cannot be written.
    }
}
