#pragma once

#include <QString>

class AppState;
class ScreenController;

// Where the app goes once the account state is known: the login screen
// without a session, the e-mail verification while the signed-in address is
// unverified, the main menu otherwise. The splash, login and verification
// screens all leave through here.
// `enteredEmail`, when given, is the address the pilot typed to sign in; the
// verification screen shows it rather than the server's spelling.
ScreenController* routeAfterSignIn(AppState& state, const QString& enteredEmail = {});
