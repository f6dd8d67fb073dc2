/*
 * Runs the new-server-key command: opens the configured database, lets replaceServerKey write a
 * new key file in the data directory and record it, then prints where the key is and that it must
 * be copied. An empty path back from it means no old key file is reported.
 */
#include "commands/new_server_key_command.h"

#include "core/clock.h"
#include "security/database_key.h"
#include "security/server_key.h"
#include "server_app.h"

#include <iostream>

namespace avilune::server {

int runNewServerKeyCommand(const Settings& settings) {
    auto database = openConfiguredDatabase(settings);
    const auto keyFile = serverKeyPath(settings.dataDir);
    const auto old = replaceServerKey(*database, keyFile, SystemClock().now());
    std::cout << "New server key in " << keyFile.string() << ", recorded in the database.\n";
    if (!old.empty()) {
        std::cout << "The old key is kept in " << old.string() << ".\n";
    }
    std::cout << "Copy " << keyFile.string()
              << " to every other instance on this database before starting it. "
              << "Codes and queued mails made with the old key can no longer be used: pilots ask for a new "
                 "code.\n";
    return 0;
}

} // namespace avilune::server
