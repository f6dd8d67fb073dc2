/*
 * Builds every process-wide service in a single heap block. ProcessServices exposes them through
 * an AppServices bundle of raw pointers into that block. The pointers stay valid for as long as
 * this object lives, because copying is deleted and so no implicit move is generated. The
 * constructor also connects the flight-plan service to the flight provider. It counts each
 * construction in a process-wide counter.
 */
#include "shell/process_services.h"

#include "core/clock.h"
#include "core/constants.h"
#include "core/credential_store.h"
#include "core/http_client.h"
#include "core/platform_chrome.h"
#include "core/preferences_store.h"
#include "data/airports/airport_database.h"
#include "data/airports/airport_lookup.h"
#include "data/services/auth_service.h"
#include "data/services/charts_service.h"
#include "data/services/checklist_state_service.h"
#include "data/services/download_manager.h"
#include "data/services/notes_service.h"
#include "data/services/performance_service.h"
#include "data/services/simbrief_service.h"
#include "data/services/update_service.h"
#include "data/services/vatsim_service.h"
#include "providers/flight_provider.h"
#include "shell/desktop_services.h"

namespace {
// Counts constructions in this process; destruction never lowers it.
int built = 0;
} // namespace

// Members are built in the order written and destroyed in reverse, so each
// service outlives everything built on it.
struct ProcessServices::Owned {
    // Only the preferences store takes an argument; every later member is built from members
    // declared above it.
    explicit Owned(const QString& preferencesFile) : preferences(preferencesFile) {}

    SqlitePreferencesStore preferences;
    KeychainCredentialStore credentials;
    NetworkHttpClient http;
    SystemClock clock;
    DesktopFeedback feedback;
    DesktopUrlOpener urls;
    DesktopChrome chrome;

    // These services hold references to the platform members above, so they must stay declared
    // after them.
    DownloadManager downloads{http, preferences, clock, AppConstants::checklistBaseUrl};
    ChecklistStateService checklistState{preferences};
    AuthService auth{http, credentials, preferences, AppConstants::authBaseUrl};
    UpdateService updates{http, preferences, AppConstants::checklistBaseUrl};
    VatsimService vatsim{http, clock,
                         VatsimService::Hosts{AppConstants::vatsimDataBaseUrl,
                                              AppConstants::vatsimMetarBaseUrl, AppConstants::awcBaseUrl,
                                              AppConstants::vatsimEventsBaseUrl}};
    SimbriefService simbrief{http, preferences, AppConstants::simbriefBaseUrl};
    NotesService notes{preferences};
    PerformanceService performance;
    ChartsService charts;
    AirportDatabase airportDatabase{AirportDatabase::defaultFilePath()};
    // Built on the database declared just before it.
    AirportLookup airports{airportDatabase};
    FlightProvider flight{preferences};
};

// An empty path selects the store's default file.
ProcessServices::ProcessServices(const QString& preferencesFile)
    : m_owned(std::make_unique<Owned>(preferencesFile.isEmpty() ? SqlitePreferencesStore::defaultFilePath()
                                                                : preferencesFile)) {
    // Incremented on every construction, before the services are wired together.
    ++built;
    Owned& o = *m_owned;
    // Every pointer points into the block owned by m_owned, not into this object, so the pointers
    // stay valid for the object's whole life.
    m_services =
        AppServices{&o.preferences, &o.credentials,     &o.http,      &o.clock,          &o.feedback,
                    &o.urls,        &o.chrome,          &o.downloads, &o.checklistState, &o.auth,
                    &o.updates,     &o.vatsim,          &o.simbrief,  &o.notes,          &o.performance,
                    &o.charts,      &o.airportDatabase, &o.airports,  &o.flight};
    // A loaded plan becomes the current flight.
    FlightProvider& flight = o.flight;
    // The handler captures the flight provider itself, not the Owned block, and hands each loaded
    // plan to setFlight.
    o.simbrief.setPlanLoadedHandler([&flight](const CurrentFlight& planned) { flight.setFlight(planned); });
}

// Defined here, where Owned is a complete type, so that unique_ptr can destroy it.
ProcessServices::~ProcessServices() = default;

int ProcessServices::builtCount() {
    return built;
}
