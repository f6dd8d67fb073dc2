#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The system keychain as the keychain module offers it. The module is loaded
// on the credential store's first call (AppModules), so the keychain's
// libraries are mapped only when a secret is first read or written.
class KeychainBackend {
public:
    // The outcome of one call.
    struct Outcome {
        enum class Status {
            Done,        // read, written or removed
            NotFound,    // no entry under that key
            Unavailable, // no keychain service answered
            Failed,      // the keychain answered with an error
        };
        Status status = Status::Failed;
        QString secret; // what a read found
        QString error;  // the keychain's own words when not done
    };
    using Completion = std::function<void(const Outcome&)>;

    virtual ~KeychainBackend() = default;

    // Each call starts one keychain job on the calling thread, whose event loop
    // must run; `done` is called once on that thread, possibly before the call
    // returns.
    virtual void read(const QString& service, const QString& key, Completion done) = 0;
    virtual void write(const QString& service, const QString& key, const QString& secret,
                       Completion done) = 0;
    virtual void remove(const QString& service, const QString& key, Completion done) = 0;
};

#define AVILUNE_KEYCHAIN_BACKEND_IID "app.avilune.KeychainBackend/1"
Q_DECLARE_INTERFACE(KeychainBackend, AVILUNE_KEYCHAIN_BACKEND_IID)
