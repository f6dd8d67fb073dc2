#pragma once

#include <QObject>
#include <QString>

class PreferencesStore;

// The five user settings. Each change is applied in memory, announced, and then
// written under its own preference key.
class SettingsProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool soundEnabled READ soundEnabled NOTIFY changed)
    Q_PROPERTY(bool hapticEnabled READ hapticEnabled NOTIFY changed)
    Q_PROPERTY(bool nightMode READ nightMode NOTIFY changed)
    Q_PROPERTY(bool challengeResponseMode READ challengeResponseMode NOTIFY changed)
    Q_PROPERTY(bool skipWarning READ skipWarning NOTIFY changed)

public:
    static inline const QString soundKey = QStringLiteral("sound_enabled");
    static inline const QString hapticKey = QStringLiteral("haptic_enabled");
    static inline const QString nightModeKey = QStringLiteral("night_mode");
    static inline const QString challengeResponseKey = QStringLiteral("challenge_response_mode");
    static inline const QString skipWarningKey = QStringLiteral("skip_warning");
    // Reserved for the settings; no setting takes its value.
    static inline const QString lastAircraftKey = QStringLiteral("last_aircraft");

    explicit SettingsProvider(PreferencesStore& store, QObject* parent = nullptr);

    // Loads the flags in a fixed order; a value of the wrong type ends the load
    // early (the rest keep their defaults). Listeners are notified once.
    void init();

    bool soundEnabled() const { return m_soundEnabled; }
    bool hapticEnabled() const { return m_hapticEnabled; }
    bool nightMode() const { return m_nightMode; }
    bool challengeResponseMode() const { return m_challengeResponseMode; }
    bool skipWarning() const { return m_skipWarning; }

    Q_INVOKABLE void toggleSound();
    Q_INVOKABLE void toggleHaptic();
    Q_INVOKABLE void toggleNightMode();
    Q_INVOKABLE void toggleChallengeResponseMode();
    Q_INVOKABLE void toggleSkipWarning();

Q_SIGNALS:
    void changed();

private:
    void toggle(bool& field, const QString& key);
    void saveSetting(const QString& key, bool value);

    PreferencesStore& m_store;
    bool m_soundEnabled = true;
    bool m_hapticEnabled = true;
    bool m_nightMode = false;
    bool m_challengeResponseMode = true;
    bool m_skipWarning = true;
};
