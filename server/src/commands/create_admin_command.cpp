/*
 * Runs the create-admin command: checks the options, opens the configured database, reads a
 * password only when no account has the address, and hands everything to makeAdministrator, then
 * prints what it did. An ApiError becomes a message and exit status 1; a missing option gives
 * status 2.
 */
#include "commands/create_admin_command.h"

#include "accounts/admin_bootstrap.h"
#include "core/api_error.h"
#include "core/clock.h"
#include "server_app.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

namespace avilune::server {

namespace {

std::string readHiddenLine(const std::string& prompt) {
    std::cerr << prompt << std::flush;
    // Echo is switched off for this one line only, and the saved settings are put back right after
    // the read, so the terminal echoes again.
    termios original{};
    tcgetattr(STDIN_FILENO, &original);
    termios hidden = original;
    hidden.c_lflag &= static_cast<tcflag_t>(~ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &hidden);
    std::string line;
    std::getline(std::cin, line);
    tcsetattr(STDIN_FILENO, TCSANOW, &original);
    std::cerr << '\n';
    return line;
}

// From the terminal, asked twice without echo; otherwise the first line of the input.
std::string readPassword() {
    // Piped input is read once with no prompt and no repeat, and a trailing carriage return from
    // CRLF input is dropped.
    if (!isatty(STDIN_FILENO)) {
        std::string line;
        std::getline(std::cin, line);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return line;
    }
    const auto first = readHiddenLine("Password for the new administrator: ");
    const auto second = readHiddenLine("Repeat the password: ");
    if (first != second) {
        throw ApiError::badRequest("The passwords do not match");
    }
    return first;
}

} // namespace

int runCreateAdminCommand(const Settings& settings, const CommandLine& line) {
    const auto email = line.options.find("email");
    if (email == line.options.end()) {
        std::cerr << "create-admin needs --email ADDRESS\n" << usageText;
        return 2;
    }
    // A missing --username becomes an empty name, which is refused only when a new account has to
    // be made.
    const auto username = line.options.contains("username") ? line.options.at("username") : std::string();
    try {
        auto database = openConfiguredDatabase(settings);
        PasswordHasher hasher(settings.argon2, settings.hashThreads, 1);
        // Stays empty for an existing account, so no password is asked for or passed on there.
        std::optional<std::string> password;
        if (!accountExists(*database, email->second)) {
            if (username.empty()) {
                std::cerr << "A new account needs --username NAME\n";
                return 2;
            }
            password = readPassword();
        }
        const auto result =
            makeAdministrator(*database, hasher, SystemClock(), email->second, username, password);
        std::cout << (result.created ? "Created administrator " : "Made administrator ")
                  << result.user.username << " <" << result.user.email << "> (id " << result.user.id << ")\n";
        return 0;
    } catch (const ApiError& error) {
        std::cerr << "create-admin: " << error.what() << '\n';
        return 1;
    }
}

} // namespace avilune::server
