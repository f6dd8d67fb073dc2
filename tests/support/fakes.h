#pragma once

#include "core/app_error.h"
#include "core/credential_store.h"
#include "core/preferences_store.h"
#include "core/system_feedback.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>

// A preferences store whose writes fail (a full disk, a read-only file).
class FailingPreferencesStore : public MemoryPreferencesStore {
public:
    PreferenceWrite setValue(const QString& key, const PreferenceValue&) override {
        throw AppError("Could not write preference \"" + key + "\": disk I/O error");
    }
    PreferenceWrite remove(const QString& key) override {
        throw AppError("Could not remove preference \"" + key + "\": disk I/O error");
    }
    // Puts a value in place without going through the failing write.
    void seed(const QString& key, const PreferenceValue& value) {
        MemoryPreferencesStore::setValue(key, value);
    }
};

// Secrets in memory that can be told to report what the keychain store
// reports when no keychain answered: they will be gone at the next start.
class SwitchableCredentialStore : public MemoryCredentialStore {
public:
    bool fellBackToMemory = false;
    bool usesMemoryFallback() const override { return fellBackToMemory; }
};

// A credential store whose every call fails.
class FailingCredentialStore : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(QString) override {
        throw AppError("credential store locked");
        co_return std::nullopt;
    }
    QCoro::Task<> write(QString, QString) override {
        throw AppError("credential store locked");
        co_return;
    }
    QCoro::Task<> remove(QString) override {
        throw AppError("credential store locked");
        co_return;
    }
};

// A keyring that takes its time to answer, as one does while it asks the
// pilot to unlock it; counts the reads it is asked for.
class SlowCredentialStore : public MemoryCredentialStore {
public:
    int reads = 0;
    QCoro::Task<std::optional<QString>> read(QString key) override {
        ++reads;
        QTimer answer;
        answer.setSingleShot(true);
        answer.start(50);
        co_await answer;
        co_return co_await MemoryCredentialStore::read(key);
    }
};

// Counts the clicks and haptic pulses the screens ask for, with the time of
// each click.
class RecordingFeedback : public SystemFeedback {
public:
    RecordingFeedback() { m_elapsed.start(); }
    void click() override { clickTimesMs.append(m_elapsed.elapsed()); }
    void hapticPulse() override { ++pulses; }
    int clicks() const { return int(clickTimesMs.size()); }

    QList<qint64> clickTimesMs;
    int pulses = 0;

private:
    QElapsedTimer m_elapsed;
};
