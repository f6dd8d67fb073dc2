// The keychain module: the system keychain through Qt6Keychain (Secret
// Service, Keychain, Credential Manager). Loaded on the credential store's
// first call.

#include "core/keychain_backend.h"

#include <QtPlugin>
#include <qt6keychain/keychain.h>

namespace {

// These errors mean there is no usable keychain service, not a failed entry, so they map to
// Unavailable; every other error maps to Failed.
bool backendMissing(QKeychain::Error error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError;
}

// Only a job without error carries the secret. NotFound carries neither a secret nor an error
// text, while Unavailable and Failed carry the job's error string. Write and remove pass no
// secret, so their Done outcome has an empty one.
KeychainBackend::Outcome outcomeOf(const QKeychain::Job& job, QString secret = {}) {
    using Status = KeychainBackend::Outcome::Status;
    KeychainBackend::Outcome outcome;
    if (job.error() == QKeychain::NoError) {
        outcome.status = Status::Done;
        outcome.secret = std::move(secret);
    } else if (job.error() == QKeychain::EntryNotFound) {
        outcome.status = Status::NotFound;
    } else {
        outcome.status = backendMissing(job.error()) ? Status::Unavailable : Status::Failed;
        outcome.error = job.errorString();
    }
    return outcome;
}

// Starts `job`, which deletes itself once it has reported.
template <typename Job, typename Report> void start(Job* job, const QString& key, Report report) {
    job->setAutoDelete(true);
    job->setKey(key);
    // The job is both the captured pointer and the connection's context, so the lambda cannot run
    // after the job is gone. The job keeps its concrete type, so a read's report can call
    // textData.
    QObject::connect(job, &QKeychain::Job::finished, job, [job, report] { report(*job); });
    job->start();
}

} // namespace

class QtKeychainBackend : public QObject, public KeychainBackend {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID AVILUNE_KEYCHAIN_BACKEND_IID)
    Q_INTERFACES(KeychainBackend)

public:
    void read(const QString& service, const QString& key, Completion done) override {
        // done is copied into the lambda, so it stays alive until the job reports, after read has
        // returned.
        start(new QKeychain::ReadPasswordJob(service), key,
              [done](QKeychain::ReadPasswordJob& job) { done(outcomeOf(job, job.textData())); });
    }

    void write(const QString& service, const QString& key, const QString& secret, Completion done) override {
        auto* job = new QKeychain::WritePasswordJob(service);
        // The secret goes into the job before start(), so the job writes it when it runs.
        job->setTextData(secret);
        start(job, key, [done](QKeychain::WritePasswordJob& job) { done(outcomeOf(job)); });
    }

    void remove(const QString& service, const QString& key, Completion done) override {
        start(new QKeychain::DeletePasswordJob(service), key,
              [done](QKeychain::DeletePasswordJob& job) { done(outcomeOf(job)); });
    }
};

#include "qt_keychain_backend.moc"
