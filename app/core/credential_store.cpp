/*
 * Stores secrets in memory or in the system keychain, reached through a module loaded on first
 * use. Each keychain call goes through perform, which hands the backend a completion bound to a
 * stack-held PendingCall and awaits its report for at most the call limit. read, write and remove
 * turn the outcome into a result or an AppError. An unavailable keychain turns on the memory
 * fallback, after which every call goes to m_memory for the rest of the object's life.
 */
#include "core/credential_store.h"

#include "core/app_error.h"
#include "core/app_modules.h"
#include "core/debug_log.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

namespace {

// One keychain call in flight: the backend reports to it, the store awaits
// `finished`. A report that comes after it is gone is dropped.
class PendingCall : public QObject {
    Q_OBJECT
public:
    KeychainBackend::Completion completion() {
        // The QPointer becomes null once the PendingCall is destroyed, so a backend report
        // arriving after perform has returned touches nothing.
        return [self = QPointer<PendingCall>(this)](const KeychainBackend::Outcome& outcome) {
            if (!self)
                return;
            self->outcome = outcome;
            // reported lets perform skip waiting when the backend answers before its call returns,
            // since finished would then have been emitted before anyone listened.
            self->reported = true;
            Q_EMIT self->finished();
        };
    }

    KeychainBackend::Outcome outcome;
    bool reported = false;

Q_SIGNALS:
    void finished();
};

} // namespace

QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(QString key) {
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<> MemoryCredentialStore::write(QString key, QString value) {
    m_values.insert(key, value);
    co_return;
}

QCoro::Task<> MemoryCredentialStore::remove(QString key) {
    m_values.remove(key);
    co_return;
}

KeychainCredentialStore::KeychainCredentialStore(QString serviceName, QString moduleName,
                                                 std::chrono::milliseconds callLimit)
    : m_serviceName(std::move(serviceName)), m_moduleName(std::move(moduleName)), m_callLimit(callLimit) {}

void KeychainCredentialStore::switchToMemory(const QString& reason) {
    m_fallback = true;
    DebugLog::write("Credential store unavailable, keeping the session in memory for this run: " + reason);
}

QCoro::Task<KeychainCredentialStore::Outcome> KeychainCredentialStore::perform(Operation operation,
                                                                               QString key, QString secret) {
    Outcome outcome;
    // m_backend is kept after the first successful load; a failed load reports Unavailable, which
    // each caller turns into the memory fallback.
    if (!m_backend) {
        try {
            m_backend = qobject_cast<KeychainBackend*>(&AppModules::load(m_moduleName));
            // qobject_cast gives null when the module's root object is not a KeychainBackend; that
            // is handled like a module that could not load.
            if (!m_backend)
                throw AppError("The " + m_moduleName + " module is not a keychain");
        } catch (const AppError& error) {
            outcome.status = Outcome::Status::Unavailable;
            outcome.error = error.message();
            co_return outcome;
        }
    }
    PendingCall pending;
    switch (operation) {
    case Operation::Read:
        m_backend->read(m_serviceName, key, pending.completion());
        break;
    case Operation::Write:
        m_backend->write(m_serviceName, key, secret, pending.completion());
        break;
    case Operation::Remove:
        m_backend->remove(m_serviceName, key, pending.completion());
        break;
    }
    if (!pending.reported) {
        // qCoro with a timeout yields an empty optional when the limit passes before finished is
        // emitted.
        const auto answered = co_await qCoro(&pending, &PendingCall::finished, m_callLimit);
        // A late answer finds the call gone and is dropped.
        if (!answered) {
            outcome.status = Outcome::Status::Unavailable;
            outcome.error = QStringLiteral("the keychain did not answer within %1 s")
                                .arg(double(m_callLimit.count()) / 1000.0);
            // Records that the keychain may still act on this call later, which
            // fallbackMayHaveKept reports.
            m_fallbackAfterSilence = true;
            co_return outcome;
        }
    }
    co_return pending.outcome;
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key) {
    if (!m_fallback) {
        const Outcome outcome = co_await perform(Operation::Read, key, {});
        switch (outcome.status) {
        case Outcome::Status::Done:
            co_return outcome.secret;
        case Outcome::Status::NotFound:
            co_return std::nullopt;
        case Outcome::Status::Failed:
            throw AppError("Could not read from the credential store: " + outcome.error);
        case Outcome::Status::Unavailable:
            // This read then falls through to the in-memory store, which holds only what was
            // written after the switch.
            switchToMemory(outcome.error);
            break;
        }
    }
    co_return co_await m_memory.read(key);
}

QCoro::Task<> KeychainCredentialStore::write(QString key, QString value) {
    if (!m_fallback) {
        const Outcome outcome = co_await perform(Operation::Write, key, value);
        switch (outcome.status) {
        case Outcome::Status::Done:
            co_return;
        // For a write, NotFound counts as a failure, unlike remove, where it means there was
        // nothing to delete.
        case Outcome::Status::NotFound:
        case Outcome::Status::Failed:
            throw AppError("Could not write to the credential store: " + outcome.error);
        case Outcome::Status::Unavailable:
            switchToMemory(outcome.error);
            break;
        }
    }
    co_await m_memory.write(key, value);
}

QCoro::Task<> KeychainCredentialStore::remove(QString key) {
    if (!m_fallback) {
        const Outcome outcome = co_await perform(Operation::Remove, key, {});
        switch (outcome.status) {
        case Outcome::Status::Done:
        case Outcome::Status::NotFound:
            co_return;
        case Outcome::Status::Failed:
            throw AppError("Could not remove from the credential store: " + outcome.error);
        case Outcome::Status::Unavailable:
            switchToMemory(outcome.error);
            break;
        }
    }
    co_await m_memory.remove(key);
}

#include "credential_store.moc"
