#include "core/credential_store.h"
#include "core/service_slot.h"

#include "core/app_error.h"
#include "core/debug_log.h"

#include <QCoro/QCoroSignal>
#include <memory>
#include <qt6keychain/keychain.h>

namespace {

// Runs a keychain job to its end; the job may finish inside start().
QCoro::Task<> runJob(QKeychain::Job* job) {
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, job, [&finished] { finished = true; });
    job->start();
    if (!finished)
        co_await qCoro(job, &QKeychain::Job::finished);
}

bool backendMissing(QKeychain::Error error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError;
}

struct JobDeleter {
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};
template <typename T> using JobPtr = std::unique_ptr<T, JobDeleter>;

} // namespace

CredentialStore& CredentialStore::instance() {
    return ServiceSlot<CredentialStore>::get<KeychainCredentialStore>();
}

void CredentialStore::setInstance(CredentialStore* store) {
    ServiceSlot<CredentialStore>::replacement() = store;
}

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

KeychainCredentialStore::KeychainCredentialStore(QString serviceName)
    : m_serviceName(std::move(serviceName)) {}

void KeychainCredentialStore::switchToMemory(const QString& reason) {
    m_fallback = true;
    DebugLog::write("Credential store unavailable, keeping the session in memory for this run: " + reason);
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key) {
    if (!m_fallback) {
        JobPtr<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(m_serviceName));
        job->setAutoDelete(false);
        job->setKey(key);
        co_await runJob(job.get());
        if (job->error() == QKeychain::NoError)
            co_return job->textData();
        if (job->error() == QKeychain::EntryNotFound)
            co_return std::nullopt;
        if (!backendMissing(job->error()))
            throw AppError("Could not read from the credential store: " + job->errorString());
        switchToMemory(job->errorString());
    }
    co_return co_await m_memory.read(key);
}

QCoro::Task<> KeychainCredentialStore::write(QString key, QString value) {
    if (!m_fallback) {
        JobPtr<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(m_serviceName));
        job->setAutoDelete(false);
        job->setKey(key);
        job->setTextData(value);
        co_await runJob(job.get());
        if (job->error() == QKeychain::NoError)
            co_return;
        if (!backendMissing(job->error()))
            throw AppError("Could not write to the credential store: " + job->errorString());
        switchToMemory(job->errorString());
    }
    co_await m_memory.write(key, value);
}

QCoro::Task<> KeychainCredentialStore::remove(QString key) {
    if (!m_fallback) {
        JobPtr<QKeychain::DeletePasswordJob> job(new QKeychain::DeletePasswordJob(m_serviceName));
        job->setAutoDelete(false);
        job->setKey(key);
        co_await runJob(job.get());
        if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
            co_return;
        if (!backendMissing(job->error()))
            throw AppError("Could not remove from the credential store: " + job->errorString());
        switchToMemory(job->errorString());
    }
    co_await m_memory.remove(key);
}
