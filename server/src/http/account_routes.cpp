/*
 * Registers the account endpoints on a RouteTable, each as a lambda that reads what it needs from
 * the request and hands it to AccountService. The six POST routes that take input parse the JSON
 * body, pick named text fields and pass the request's client address along. Profile and logout
 * instead pass the request's authorization to the service. Each handler that returns normally
 * finishes with answerSuccess, carrying a message, the user as JSON, or both.
 */
#include "http/account_routes.h"

#include "http/api_json.h"
#include "http/json_answer.h"
#include "http/json_request.h"
#include "http/request_headers.h"

namespace avilune::server {

void addAccountRoutes(RouteTable& routes, AccountService& accounts) {
    // The lambdas capture accounts by reference, so the AccountService must outlive the route
    // table.
    routes.add("POST", "/api/register.php", [&accounts](const HttpRequest& request, HttpResponse& response) {
        const auto body = JsonRequest::parse(request.body);
        const auto username = body.text("username");
        const auto email = body.text("email");
        const auto password = body.text("password");
        const auto result = accounts.registerAccount(username, email, password, request.clientAddress);
        // Registration answers the way login does, with the user JSON built from the token in the
        // result.
        answerSuccess(response,
                      {{"message", "Registration successful. Check your email for the verification code."},
                       {"user", userJson(result.user, result.token)}});
    });

    routes.add("POST", "/api/login.php", [&accounts](const HttpRequest& request, HttpResponse& response) {
        const auto body = JsonRequest::parse(request.body);
        const auto email = body.text("email");
        const auto password = body.text("password");
        const auto result = accounts.signIn(email, password, request.clientAddress);
        answerSuccess(response,
                      {{"message", "Login successful"}, {"user", userJson(result.user, result.token)}});
    });

    routes.add(
        "POST", "/api/verify_email.php", [&accounts](const HttpRequest& request, HttpResponse& response) {
            const auto body = JsonRequest::parse(request.body);
            const auto email = body.text("email");
            const auto code = body.text("code");
            const bool changed = accounts.verifyEmail(email, code, request.clientAddress);
            // verifyEmail returns false when nothing changed, and the answer reports that as an
            // address already verified rather than as an error.
            answerSuccess(response,
                          {{"message", changed ? "Email verified" : "Email address was already verified"}});
        });

    routes.add("POST", "/api/resend_verification.php",
               [&accounts](const HttpRequest& request, HttpResponse& response) {
                   const auto body = JsonRequest::parse(request.body);
                   accounts.resendVerification(body.text("email"), request.clientAddress);
                   answerSuccess(response, {{"message", "A new verification code has been sent"}});
               });

    routes.add(
        "POST", "/api/forgot_password.php", [&accounts](const HttpRequest& request, HttpResponse& response) {
            const auto body = JsonRequest::parse(request.body);
            accounts.forgotPassword(body.text("email"), request.clientAddress);
            // The answer text is fixed and does not depend on anything forgotPassword returns.
            answerSuccess(response,
                          {{"message", "If an account exists for this address, a reset code has been sent"}});
        });

    routes.add(
        "POST", "/api/reset_password.php", [&accounts](const HttpRequest& request, HttpResponse& response) {
            const auto body = JsonRequest::parse(request.body);
            const auto email = body.text("email");
            const auto code = body.text("code");
            const auto newPassword = body.text("new_password");
            accounts.resetPassword(email, code, newPassword, request.clientAddress);
            answerSuccess(response, {{"message", "Password has been reset. Sign in with the new password."}});
        });

    // Profile reads no body; the account is found from the authorization alone.
    routes.add("GET", "/api/profile.php", [&accounts](const HttpRequest& request, HttpResponse& response) {
        answerSuccess(response, {{"user", userJson(accounts.profile(authorizationOf(request)))}});
    });

    routes.add("POST", "/api/logout.php", [&accounts](const HttpRequest& request, HttpResponse& response) {
        accounts.signOut(authorizationOf(request));
        answerSuccess(response, {{"message", "Signed out"}});
    });
}

} // namespace avilune::server
