#pragma once

class AirportDatabase;
class AirportLookup;
class AuthService;
class ChartsService;
class ChecklistStateService;
class Clock;
class CredentialStore;
class DownloadManager;
class FlightProvider;
class HttpClient;
class NotesService;
class PerformanceService;
class PlatformChrome;
class PreferencesStore;
class SimbriefService;
class SystemFeedback;
class UpdateService;
class UrlOpener;
class VatsimService;

// Every process-wide service, each built once by whoever owns the run (the
// app's ProcessServices, a test's or a screenshot scene's own set) and handed
// to the controllers that use it. Nothing here is created on first use.
struct AppServices {
    // Platform
    PreferencesStore* preferences = nullptr;
    CredentialStore* credentials = nullptr;
    HttpClient* http = nullptr;
    Clock* clock = nullptr;
    SystemFeedback* feedback = nullptr;
    UrlOpener* urls = nullptr;
    PlatformChrome* chrome = nullptr;
    // Domain, each built on the platform ones above
    DownloadManager* downloads = nullptr;
    ChecklistStateService* checklistState = nullptr;
    AuthService* auth = nullptr;
    UpdateService* updates = nullptr;
    VatsimService* vatsim = nullptr;
    SimbriefService* simbrief = nullptr;
    NotesService* notes = nullptr;
    PerformanceService* performance = nullptr;
    ChartsService* charts = nullptr;
    // The airport file (opened on first query) and its off-thread façade.
    AirportDatabase* airportDatabase = nullptr;
    AirportLookup* airports = nullptr;
    // The current flight, set by a loaded SimBrief plan or by the pilot.
    FlightProvider* flight = nullptr;

    // True when every slot is filled.
    bool complete() const {
        return preferences && credentials && http && clock && feedback && urls && chrome && downloads &&
               checklistState && auth && updates && vatsim && simbrief && notes && performance && charts &&
               airportDatabase && airports && flight;
    }
};
