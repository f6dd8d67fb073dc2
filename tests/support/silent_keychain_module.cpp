// A keychain module for tests whose keychain never answers: every call is
// accepted and never reported, as with a hung service or no prompter.

#include "core/keychain_backend.h"

#include <QtPlugin>

class SilentKeychainBackend : public QObject, public KeychainBackend {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID AVILUNE_KEYCHAIN_BACKEND_IID)
    Q_INTERFACES(KeychainBackend)

public:
    void read(const QString&, const QString&, Completion done) override { m_unanswered.append(done); }
    void write(const QString&, const QString&, const QString&, Completion done) override {
        m_unanswered.append(done);
    }
    void remove(const QString&, const QString&, Completion done) override { m_unanswered.append(done); }

private:
    // Kept, as a real job would keep them, so that nothing answers by being destroyed.
    QList<Completion> m_unanswered;
};

#include "silent_keychain_module.moc"
