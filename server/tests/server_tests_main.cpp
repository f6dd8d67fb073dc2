// Runs every HTTP-level suite against in-process servers; with
// AVILUNE_TEST_POSTGRES_URL set, against that PostgreSQL database instead of SQLite.
#include "core/log.h"
#include "support/test_server.h"

#include <QCoreApplication>

#include <cstdlib>
#include <iostream>

int runAccountTests(int argc, char** argv);
int runAdminTests(int argc, char** argv);
int runHttpInputTests(int argc, char** argv);
int runChecklistServingTests(int argc, char** argv);
int runConcurrencyTests(int argc, char** argv);
int runTransportLimitTests(int argc, char** argv);
int runGuessLimitTests(int argc, char** argv);
int runHardeningTests(int argc, char** argv);
int runMailDeliveryTests(int argc, char** argv);
int runScaleOutTests(int argc, char** argv);

int main(int argc, char** argv) {
    // Created before any suite runs, since the suites are Qt tests run under one application
    // object.
    QCoreApplication application(argc, argv);
    const char* verbose = std::getenv("AVILUNE_TEST_SERVER_LOG");
    // Server logging is on only when the variable is set and not empty.
    avilune::server::setLogEnabled(verbose && *verbose);
    std::cout << "Database: "
              << (avilune::server::testing::TestServer::usesPostgres() ? "PostgreSQL" : "SQLite")
              << std::endl;
    int failures = 0;
    // Every suite runs even when an earlier one failed; their failure counts are added up.
    for (const auto run : {runAccountTests, runAdminTests, runHttpInputTests, runChecklistServingTests,
                           runConcurrencyTests, runTransportLimitTests, runGuessLimitTests, runHardeningTests,
                           runMailDeliveryTests, runScaleOutTests}) {
        failures += run(argc, argv);
    }
    // Any failure in any suite makes the exit status 1.
    return failures == 0 ? 0 : 1;
}
