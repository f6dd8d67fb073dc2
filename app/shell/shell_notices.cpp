#include "shell/shell_notices.h"

#include "data/services/auth_service.h"
#include "providers/auth_provider.h"
#include "shell/app_state.h"

namespace {
constexpr int sessionNoticeMs = 8000;
} // namespace

ShellNotices::ShellNotices(AuthProvider& auth, QObject* parent) : QObject(parent), m_auth(auth) {
    connect(&auth, &AuthProvider::changed, this, &ShellNotices::onAccountChanged);
}

void ShellNotices::onAccountChanged() {
    // Said once per run: the first sign-in whose token the keychain could not keep.
    if (m_toldSessionForThisRunOnly || !m_auth.isLoggedIn() || m_auth.isLoading() ||
        !m_auth.service().sessionForThisRunOnly())
        return;
    m_toldSessionForThisRunOnly = true;
    // A keyring that raised its own prompt may keep the sign-in after all:
    // then only what is certain is said.
    if (m_auth.service().sessionKeptUnknown())
        m_messages.showNotice("THE SYSTEM KEYRING ANSWERED TOO LATE: IF IT DID NOT KEEP YOUR SIGN-IN, "
                              "THE NEXT START WILL ASK FOR IT AGAIN",
                              sessionNoticeMs);
    else
        m_messages.showNotice("SIGNED IN FOR THIS SESSION ONLY: THE SYSTEM KEYRING COULD NOT KEEP YOUR "
                              "SIGN-IN, SO THE NEXT START WILL ASK FOR IT AGAIN",
                              sessionNoticeMs);
}

ShellNotices* ShellNotices::create(QQmlEngine* engine, QJSEngine*) {
    return new ShellNotices(AppState::ofEngine(engine).auth());
}
