#pragma once

#include "core/keychain_backend.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <chrono>
#include <optional>

// The platform's protected store for secrets (the session token).
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
    // True once no keychain answered and secrets are held in memory for this
    // run only: nothing written since will be there at the next start.
    virtual bool usesMemoryFallback() const { return false; }
    // True when the fallback came from a keychain that did not answer in
    // time: it may still carry out the call (after its own prompt, say), so
    // the next start may find the secret after all.
    virtual bool fallbackMayHaveKept() const { return false; }
};

// Secrets held for this run only; never written anywhere.
class MemoryCredentialStore : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QHash<QString, QString> m_values;
};

// The system keychain (Secret Service, Keychain, Credential Manager), reached
// through the keychain module, which is loaded on the first call. When no
// keychain service answers, or the module cannot be loaded, secrets stay in
// memory for the rest of the run and one line is logged; they are never
// stored in the clear. A keychain that does not answer a call within
// `callLimit` (no prompter, a hung service) counts as one that is not there.
class KeychainCredentialStore : public CredentialStore {
public:
    static constexpr std::chrono::milliseconds defaultCallLimit{5000};

    explicit KeychainCredentialStore(QString serviceName = QStringLiteral("Avilune"),
                                     QString moduleName = QStringLiteral("avilune_keychain"),
                                     std::chrono::milliseconds callLimit = defaultCallLimit);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    bool usesMemoryFallback() const override { return m_fallback; }
    bool fallbackMayHaveKept() const override { return m_fallback && m_fallbackAfterSilence; }

private:
    enum class Operation { Read, Write, Remove };
    using Outcome = KeychainBackend::Outcome;
    // One call to the keychain, awaited to its end; the module is loaded on
    // the first.
    QCoro::Task<Outcome> perform(Operation operation, QString key, QString secret);
    void switchToMemory(const QString& reason);

    QString m_serviceName;
    QString m_moduleName;
    std::chrono::milliseconds m_callLimit;
    KeychainBackend* m_backend = nullptr;
    bool m_fallback = false;
    bool m_fallbackAfterSilence = false;
    MemoryCredentialStore m_memory;
};
