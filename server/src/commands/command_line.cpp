/*
 * Turns the process arguments into a CommandLine: one command word, an optional configuration file
 * and the value options email and username, with usageText as the help text shown on errors.
 * Parsing runs left to right in one pass and stops early on --help or --version.
 */
#include "commands/command_line.h"

#include <cstdlib>
#include <set>
#include <stdexcept>

namespace avilune::server {

const char* const usageText =
    "Usage:\n"
    "  avilune-server [--config FILE] [serve]\n"
    "      Runs the account and checklist server.\n"
    "  avilune-server [--config FILE] create-admin --email ADDRESS [--username NAME]\n"
    "      Creates a verified administrator account (the password is read from standard\n"
    "      input), or makes an existing account with that address an administrator.\n"
    "  avilune-server [--config FILE] new-server-key\n"
    "      Replaces the server key on purpose (every instance stopped): makes a new\n"
    "      server.key in the data directory and records it in the database. Copy it to\n"
    "      every other instance before starting it.\n"
    "  avilune-server --help | --version\n"
    "\n"
    "Settings come from the configuration file (also AVILUNE_SERVER_CONFIG) and from\n"
    "AVILUNE_SERVER_<SETTING> environment variables, which take precedence.\n";

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    static const std::set<std::string> commands = {"serve", "create-admin", "new-server-key", "help",
                                                   "version"};
    static const std::set<std::string> valueOptions = {"email", "username"};
    CommandLine line;
    // The environment names the configuration file first, so a later --config argument replaces
    // it; an empty variable counts as unset.
    if (const char* configured = std::getenv("AVILUNE_SERVER_CONFIG"); configured && *configured) {
        line.configFile = configured;
    }
    bool commandSeen = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto& argument = arguments[i];
        // Help and version win wherever they appear and end parsing at once, so anything after
        // them, even a bad argument, is never checked.
        if (argument == "--help" || argument == "-h") {
            line.command = "help";
            return line;
        }
        if (argument == "--version") {
            line.command = "version";
            return line;
        }
        // A value option always takes the next argument as its value, even one that looks like an
        // option; a repeated option keeps its last value.
        if (argument == "--config" ||
            (argument.starts_with("--") && valueOptions.contains(argument.substr(2)))) {
            if (i + 1 >= arguments.size()) {
                throw std::runtime_error(argument + " needs a value");
            }
            if (argument == "--config") {
                line.configFile = arguments[++i];
            } else {
                line.options[argument.substr(2)] = arguments[++i];
            }
            continue;
        }
        // Only the first command word is taken; a second one, as in "serve create-admin", falls
        // through to the error below.
        if (!commandSeen && commands.contains(argument)) {
            line.command = argument;
            commandSeen = true;
            continue;
        }
        throw std::runtime_error("Unexpected argument " + argument);
    }
    return line;
}

} // namespace avilune::server
