#pragma once

namespace avilune::server::actions {

// The administration panel colours entries by these names: "admin…" red, "login"
// green, "register" its accent, "verify…" and "reset…" amber; its "login" filter
// also finds failed sign-ins.
constexpr const char* registered = "register";
constexpr const char* login = "login";
constexpr const char* loginFailed = "login_failed";
constexpr const char* emailVerified = "verify_email";
constexpr const char* verificationResent = "verify_resend";
constexpr const char* resetRequested = "reset_request";
constexpr const char* codeMailsUsedUp = "reset_mail_limit";
constexpr const char* passwordReset = "reset_password";
constexpr const char* adminBan = "admin_ban";
constexpr const char* adminUnban = "admin_unban";
constexpr const char* adminSetAdmin = "admin_set_admin";
constexpr const char* adminRemoveAdmin = "admin_remove_admin";
constexpr const char* adminDelete = "admin_delete";
constexpr const char* adminCreated = "admin_create";

} // namespace avilune::server::actions
