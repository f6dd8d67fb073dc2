/*
 * Builds the shared test network client and an offline VatsimService as function statics that live
 * until the process ends. TestServices wires each domain service to the memory stores, the manual
 * clock and the unreachable loopback address, then fills the AppServices table with pointers to
 * its own members.
 */
#include "test_services.h"

#include "core/http_client.h"

// Created on first use and kept until process exit.
HttpClient& testHttpClient() {
    static NetworkHttpClient client;
    return client;
}

VatsimService& offlineVatsimService() {
    static ManualClock clock(QDateTime(QDate(2026, 3, 5), QTime(14, 32, 7), Qt::UTC));
    static VatsimService service(testHttpClient(), clock,
                                 VatsimService::Hosts{TestServices::nowhere, TestServices::nowhere,
                                                      TestServices::nowhere, TestServices::nowhere});
    return service;
}

TestServices::TestServices(const QDateTime& now, HttpClient* ownHttp)
    : http(ownHttp ? *ownHttp : testHttpClient()), clock(now), downloads(http, preferences, clock, nowhere),
      checklistState(preferences), auth(http, credentials, preferences, nowhere),
      updates(http, preferences, nowhere), simbrief(http, preferences, nowhere), notes(preferences),
      airportDatabase(QStringLiteral(AVILUNE_AIRPORT_FIXTURE)), airports(airportDatabase),
      flight(preferences) {
    // When a test supplies its own client, the weather service gets a private instance over that
    // client. Otherwise every TestServices shares the process-wide offline instance.
    if (ownHttp)
        m_ownVatsim = std::make_unique<VatsimService>(
            http, clock, VatsimService::Hosts{nowhere, nowhere, nowhere, nowhere});
    VatsimService* vatsim = m_ownVatsim ? m_ownVatsim.get() : &offlineVatsimService();
    m_services = AppServices{&preferences, &credentials,     &http,      &clock,          &feedback,
                             &urls,        &chrome,          &downloads, &checklistState, &auth,
                             &updates,     vatsim,           &simbrief,  &notes,          &performance,
                             &charts,      &airportDatabase, &airports,  &flight};
    // A plan loaded through SimBrief becomes the current flight of this set's own flight provider.
    simbrief.setPlanLoadedHandler([this](const CurrentFlight& planned) { flight.setFlight(planned); });
}
