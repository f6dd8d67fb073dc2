/*
 * Tests SettingsProvider against an in-memory store and a store whose writes fail. init is
 * expected to load five boolean flags from the store, fall back to defaults, and emit changed
 * exactly once. A toggle is expected to flip its flag, notify listeners and then write only that
 * flag's key. Each test builds the store first, hands it to the provider and calls init before
 * anything else. Results are read back through the getters and through the store itself.
 */
#include "core/preferences_store.h"
#include "fakes.h"
#include "providers/settings_provider.h"

#include <QSignalSpy>
#include <QTest>

namespace {
using Flags = std::array<bool, 5>;
using StoredValues = QList<QPair<QString, PreferenceValue>>;
// Packs the getters in the same order as the expected column of the data rows, so one comparison
// checks all five flags.
Flags flags(const SettingsProvider& s) {
    return {s.soundEnabled(), s.hapticEnabled(), s.nightMode(), s.challengeResponseMode(), s.skipWarning()};
}
} // namespace

class SettingsProviderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadsStoredFlagsAndDefaults_data() {
        QTest::addColumn<StoredValues>("stored");
        QTest::addColumn<QList<bool>>("expected"); // sound, haptic, night, challenge, skip

        // With nothing stored, sound, haptic, challenge-response and skip-warning default to on
        // and night mode to off.
        QTest::newRow("empty store") << StoredValues{} << QList<bool>{true, true, false, true, true};
        QTest::newRow("all stored") << StoredValues{{"sound_enabled", false},
                                                    {"haptic_enabled", false},
                                                    {"night_mode", true},
                                                    {"challenge_response_mode", false},
                                                    {"skip_warning", false}}
                                    << QList<bool>{false, false, true, false, false};
        // A wrong type ends the load: what came before stays, the rest keep defaults.
        QTest::newRow("night mode not a boolean") << StoredValues{{"sound_enabled", false},
                                                                  {"haptic_enabled", false},
                                                                  {"night_mode", QString("true")},
                                                                  {"challenge_response_mode", false},
                                                                  {"skip_warning", false}}
                                                  << QList<bool>{false, false, false, true, true};
        // A wrong type on the very first key stops the load at once. The valid night_mode after it
        // is never read, so every flag keeps its default.
        QTest::newRow("sound is a list")
            << StoredValues{{"sound_enabled", QStringList{"x"}}, {"night_mode", true}}
            << QList<bool>{true, true, false, true, true};
    }
    void loadsStoredFlagsAndDefaults() {
        QFETCH(StoredValues, stored);
        QFETCH(QList<bool>, expected);
        MemoryPreferencesStore store;
        for (const auto& [key, value] : stored)
            store.setValue(key, value);
        SettingsProvider settings(store);
        QSignalSpy notified(&settings, &SettingsProvider::changed);
        settings.init();
        // init signals exactly once, even when the load stops early on a bad value.
        QCOMPARE(notified.count(), 1);
        const Flags loaded = flags(settings);
        // QCOMPARE needs both sides to have one type, so the std::array is copied into a
        // QList<bool> first.
        QCOMPARE(QList<bool>(loaded.begin(), loaded.end()), expected);
    }

    void toggleNotifiesBeforePersisting() {
        // Records what the store held at the moment listeners were told.
        MemoryPreferencesStore store;
        SettingsProvider settings(store);
        settings.init();
        std::optional<bool> storedWhenNotified;
        bool valueWhenNotified = false;
        connect(&settings, &SettingsProvider::changed, this, [&] {
            storedWhenNotified = store.getBool("night_mode");
            valueWhenNotified = settings.nightMode();
        });
        settings.toggleNightMode();
        QVERIFY(valueWhenNotified);
        // The store being empty when listeners were told shows that the signal comes before the
        // write. The check after the call shows that the write still follows.
        QCOMPARE(storedWhenNotified, std::nullopt);
        QCOMPARE(store.getBool("night_mode"), std::optional<bool>(true));
    }

    void everyToggleWritesItsOwnKey() {
        MemoryPreferencesStore store;
        SettingsProvider settings(store);
        settings.init();
        settings.toggleSound();
        settings.toggleHaptic();
        settings.toggleChallengeResponseMode();
        settings.toggleSkipWarning();
        // Night mode starts off, so two toggles bring it back to false while still writing its
        // key. The other four start on, and one toggle each turns them off.
        settings.toggleNightMode();
        settings.toggleNightMode();
        QCOMPARE(store.getBool("sound_enabled"), std::optional<bool>(false));
        QCOMPARE(store.getBool("haptic_enabled"), std::optional<bool>(false));
        QCOMPARE(store.getBool("challenge_response_mode"), std::optional<bool>(false));
        QCOMPARE(store.getBool("skip_warning"), std::optional<bool>(false));
        QCOMPARE(store.getBool("night_mode"), std::optional<bool>(false));
        // Exactly these five keys must exist: init wrote none of its defaults, and no toggle
        // touched another key. Sorting removes any reliance on the order of the store's keys.
        QStringList keys = store.keys();
        keys.sort();
        QCOMPARE(keys, QStringList({"challenge_response_mode", "haptic_enabled", "night_mode", "skip_warning",
                                    "sound_enabled"}));
    }

    void failedWriteKeepsNewValueForTheRun() {
        FailingPreferencesStore store;
        SettingsProvider settings(store);
        settings.init();
        // The spy is created after init, so its single count is the toggle's notification alone.
        QSignalSpy notified(&settings, &SettingsProvider::changed);
        settings.toggleNightMode();
        // The write to this store fails, yet the toggle must return normally, keep the new value
        // in memory and still notify listeners.
        QVERIFY(settings.nightMode());
        QCOMPARE(notified.count(), 1);
    }
};

QTEST_GUILESS_MAIN(SettingsProviderTest)
#include "tst_settings_provider.moc"
