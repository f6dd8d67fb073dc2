/*
 * Builds the next screen from the auth provider's state and returns it newly allocated.
 */
#include "screens/account/routes.h"

#include "providers/auth_provider.h"
#include "screens/account/login_screen.h"
#include "screens/account/verify_email_screen.h"
#include "screens/menu/main_menu_screen.h"
#include "shell/app_state.h"

ScreenController* routeAfterSignIn(AppState& state, const QString& enteredEmail) {
    AuthProvider& auth = state.auth();
    if (!auth.isLoggedIn())
        return new LoginScreen(state);
    const std::optional<User>& user = auth.user();
    if (user->emailVerified)
        return new MainMenuScreen(state);
    // With no typed address, the signed-in user's own address is used.
    return new VerifyEmailScreen(state, enteredEmail.isEmpty() ? user->email : enteredEmail);
}
