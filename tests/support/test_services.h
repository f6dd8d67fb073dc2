#pragma once

#include "core/clock.h"
#include "core/credential_store.h"
#include "core/platform_chrome.h"
#include "core/preferences_store.h"
#include "core/system_feedback.h"
#include "core/url_opener.h"
#include "data/airports/airport_database.h"
#include "data/airports/airport_lookup.h"
#include "data/services/app_services.h"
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

#include <QDateTime>
#include <memory>

class HttpClient;

// The network client of the test process. It lives until the process ends, so
// a request still under way when a test's objects go finishes safely.
HttpClient& testHttpClient();

// Weather and network services that reach nowhere, for the whole process (a
// screen starts a load as it opens; the load may outlive the test).
VatsimService& offlineVatsimService();

// A complete set of the app's services for one test or scene: memory
// preferences and credentials, a clock that stands still, silent feedback, a
// URL opener that opens nothing, and the domain services built on them against
// servers nobody listens on (port 1 on the loopback), over the test process's
// network client or the one given. A test replaces any slot of services()
// with its own before it builds the state on them.
class TestServices {
public:
    static inline const QString nowhere = QStringLiteral("http://127.0.0.1:1");

    static inline const QDateTime defaultNow = QDateTime(QDate(2026, 3, 5), QTime(14, 32, 7), Qt::UTC);

    explicit TestServices(const QDateTime& now = defaultNow, HttpClient* http = nullptr);
    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

    AppServices& services() { return m_services; }

    HttpClient& http;
    MemoryPreferencesStore preferences;
    MemoryCredentialStore credentials;
    ManualClock clock;
    SilentFeedback feedback;
    NoUrlOpener urls;
    DesktopChrome chrome;
    DownloadManager downloads;
    ChecklistStateService checklistState;
    AuthService auth;
    UpdateService updates;
    SimbriefService simbrief;
    NotesService notes;
    PerformanceService performance;
    ChartsService charts;
    // The test airport file (EGLL, EDDF, KORD, BGGH).
    AirportDatabase airportDatabase;
    AirportLookup airports;
    FlightProvider flight;

private:
    std::unique_ptr<VatsimService> m_ownVatsim; // over a client of the test's own
    AppServices m_services;
};
