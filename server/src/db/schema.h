#pragma once

#include "db/database.h"

namespace avilune::server {

// Brings the database to the newest schema. Several instances may start at once:
// the migration runs under a lock and each step is applied once.
void migrateSchema(Database& database);

// The schema version this build writes.
int latestSchemaVersion();

} // namespace avilune::server
