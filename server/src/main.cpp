/*
 * Parses the arguments and answers help and version at once. Otherwise it loads settings from the
 * config file and the environment and runs the chosen command, turning any exception into one
 * prefixed line on stderr and exit status 1.
 */
#include "commands/command_line.h"
#include "commands/create_admin_command.h"
#include "commands/new_server_key_command.h"
#include "commands/serve_command.h"
#include "config/settings_loader.h"

#include <iostream>

extern char** environ;

int main(int argc, char** argv) {
    using namespace avilune::server;
    try {
        const auto line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        if (line.command == "help") {
            std::cout << usageText;
            return 0;
        }
        if (line.command == "version") {
            std::cout << "avilune-server " << AVILUNE_SERVER_VERSION << '\n';
            return 0;
        }
        // Loaded only after help and version, so those two work without a readable configuration.
        const auto settings = loadSettings(line.configFile, environ);
        if (line.command == "create-admin") {
            return runCreateAdminCommand(settings, line);
        }
        if (line.command == "new-server-key") {
            return runNewServerKeyCommand(settings);
        }
        return runServeCommand(settings);
    } catch (const std::exception& error) {
        std::cerr << "avilune-server: " << error.what() << '\n';
        return 1;
    }
}
