/*
 * Drives the SimBrief plan summary. When the screen is shown, initialise reads the stored Pilot ID
 * through the service and, if there is one, fetches the plan before it marks the screen
 * initialised. fetchOFP stores the ID, loads the plan and hands it to showPlan, which fills the
 * three row models the view binds to, or empties them when there is no plan. The shared flight
 * lives in FlightProvider and its changes are relayed as flightChanged, while the plan, loading
 * and error state all notify through changed. Each coroutine holds a shown guard and stops
 * touching the screen once the guard reports it hidden.
 */
#include "screens/simbrief/simbrief_screen.h"

#include "core/app_error.h"
#include "core/clock.h"
#include "core/constants.h"
#include "core/debug_log.h"
#include "core/detached_task.h"
#include "data/services/data_age.h"
#include "data/services/simbrief_service.h"
#include "providers/flight_provider.h"
#include "screens/weather/weather_tools.h"
#include "shell/app_state.h"
#include "theme/palette.h"

namespace {

// Builds one display row and turns the palette role into its name, so the view can look the colour
// up; rows use the plain text colour unless a role is given.
LabelValueRow row(const QString& label, const QString& value, PaletteRole role = PaletteRole::Text) {
    return LabelValueRow{label, value, paletteRoleName(role)};
}

} // namespace

// Uses the SimBrief service held by the shared state; the second constructor accepts any service
// instead.
SimbriefScreen::SimbriefScreen(AppState& state, QObject* parent)
    : SimbriefScreen(state, *state.services().simbrief, parent) {}

SimbriefScreen::SimbriefScreen(AppState& state, SimbriefService& service, QObject* parent)
    : ToolScreen(state, state.navigator(), QStringLiteral("simbrief"), parent), m_service(service),
      m_clock(*state.services().clock), m_flight(*state.services().flight) {
    // Relays every change of the shared flight, whichever tool made it, so the flight properties
    // are read again.
    connect(&m_flight, &FlightProvider::changed, this, &SimbriefScreen::flightChanged);
}

bool SimbriefScreen::hasFlight() const {
    return m_flight.hasFlight();
}

// For example, departure EDDF, destination EGLL and alternate EDDK give "EDDF → EGLL  ALTN EDDK",
// and without an alternate the result is "EDDF → EGLL". With no flight the text is empty.
QString SimbriefScreen::flightText() const {
    if (!m_flight.hasFlight())
        return {};
    QString text = m_flight.departure() + QStringLiteral(" → ") + m_flight.destination();
    if (!m_flight.alternate().isEmpty())
        text += QStringLiteral("  ALTN ") + m_flight.alternate();
    return text;
}

QString SimbriefScreen::alternateIcao() const {
    return m_flight.alternate();
}

// Blank or whitespace-only codes are ignored, and " eddk " opens the weather for "EDDK".
void SimbriefScreen::openWeather(const QString& icao) {
    if (!icao.trimmed().isEmpty())
        openWeatherFor(state(), icao.trimmed().toUpper());
}

void SimbriefScreen::setTypedFlight() {
    const QString departure = m_typedDeparture.trimmed().toUpper();
    const QString destination = m_typedDestination.trimmed().toUpper();
    // Only the length is checked. Both trimmed, upper-cased codes must have exactly four
    // characters, so "EGL" or "EGLLX" sets the error and leaves the flight as it was.
    if (departure.size() != 4 || destination.size() != 4) {
        m_typedFlightError = QStringLiteral("ENTER VALID ICAO CODES FOR BOTH AIRPORTS");
        Q_EMIT flightChanged();
        return;
    }
    // A valid pair clears any earlier error before the flight is replaced. flightChanged is
    // emitted in both branches, so the error text and the flight text refresh together.
    m_typedFlightError.clear();
    m_flight.setTyped(departure, destination);
    Q_EMIT flightChanged();
}

// Clears the typed-code error as well, so an old message does not stay beside an empty flight.
void SimbriefScreen::clearFlight() {
    m_typedFlightError.clear();
    m_flight.clear();
    Q_EMIT flightChanged();
}

// Needs both a plan and a fetch time. After changePilotId drops the plan the text is empty, even
// though the fetch time is still set.
QString SimbriefScreen::planAgeText() const {
    return m_ofp && m_planFetchedAt.isValid()
               ? QStringLiteral("PLAN FETCHED ") + dataage::utcTimeText(m_planFetchedAt)
               : QString();
}

// Runs the opening sequence on every showing, detached so that onShown returns at once; the text
// describes the task.
void SimbriefScreen::onShown() {
    detach(initialise(), "Opening the SimBrief plan");
}

// An unchanged text is ignored, so the view gets no needless changed signal.
void SimbriefScreen::setPilotIdInput(const QString& text) {
    if (text == m_pilotIdInput)
        return;
    m_pilotIdInput = text;
    Q_EMIT changed();
}

QString SimbriefScreen::body() const {
    // A refresh keeps the plan on show.
    if (!m_initialized || (m_loading && !m_ofp))
        return QStringLiteral("loading");
    // Once the screen is initialised and no first plan is loading, the body is "plan" when a plan
    // is held and "entry" otherwise.
    return m_ofp ? QStringLiteral("plan") : QStringLiteral("entry");
}

// The site is the host the plans are fetched from, set when the app is built.
QString SimbriefScreen::siteHint() const {
    // Only the host part of the configured base address appears in the hint.
    return "Find your Pilot ID on " + QUrl(AppConstants::simbriefBaseUrl).host() +
           "\nunder Account Settings.";
}

QString SimbriefScreen::routeText() const {
    if (!m_ofp)
        return {};
    // An empty route is shown as "DCT" rather than as nothing.
    return m_ofp->route.isEmpty() ? QStringLiteral("DCT") : m_ofp->route;
}

QString SimbriefScreen::fuelTitle() const {
    // The units come from the plan, so units "LBS" give "FUEL (LBS)"; with no plan the title is
    // empty.
    return m_ofp ? "FUEL (" + m_ofp->fuelUnits + ")" : QString();
}

QString SimbriefScreen::weightsTitle() const {
    return m_ofp ? "WEIGHTS (" + m_ofp->weightUnits + ")" : QString();
}

void SimbriefScreen::load() {
    // Starts a fetch without waiting for it; a failure ends up in m_errorMessage, not at the
    // caller.
    detach(fetchOFP(), "Loading the SimBrief plan");
}

void SimbriefScreen::changePilotId() {
    // Dropping both the plan and the error returns the body to "entry". m_pilotIdInput is
    // untouched, which is why the field keeps its text.
    m_errorMessage.reset();
    showPlan(std::nullopt);
}

QCoro::Task<> SimbriefScreen::initialise() {
    // The guard is taken before the first await, so every later step can tell whether the screen
    // was hidden in the meantime.
    const ShownGuard guard = this->guard();
    SimbriefService& service = m_service;
    std::optional<QString> stored;
    // If the service fails to initialise or read, stored stays empty and the screen falls through
    // to the entry view.
    try {
        co_await service.init();
        stored = service.pilotId();
    } catch (const std::exception& error) {
        // Nothing usable stored: the pilot enters the ID again.
        DebugLog::write("Error reading SimBrief Pilot ID: " + errorText(error));
    }
    // If the screen was hidden during the read, m_initialized stays false and nothing else touches
    // the screen.
    if (!guard.shown())
        co_return;
    // An empty stored ID counts as none: there is no fetch, only the entry view.
    if (stored && !stored->isEmpty()) {
        m_pilotIdInput = *stored;
        Q_EMIT changed();
        // Awaited, so m_initialized is set only after the first load has ended and the body stays
        // "loading" until then.
        co_await fetchOFP();
    }
    if (!guard.shown())
        co_return;
    m_initialized = true;
    Q_EMIT changed();
}

QCoro::Task<> SimbriefScreen::fetchOFP() {
    const QString pilotId = m_pilotIdInput.trimmed();
    // A blank ID never reaches the service. The prompt message is shown instead and m_loading
    // stays off.
    if (pilotId.isEmpty()) {
        m_errorMessage = emptyPilotIdMessage;
        Q_EMIT changed();
        co_return;
    }
    const ShownGuard guard = this->guard();
    // Loading is switched on and the old error cleared before any await, so the view shows
    // progress at once.
    m_loading = true;
    m_errorMessage.reset();
    Q_EMIT changed();

    SimbriefService& service = m_service;
    std::optional<SimbriefOFP> ofp;
    QString failure;
    try {
        // Stored first, so the ID is remembered even when the load fails.
        // A store that cannot write it costs the next opening the ID, not
        // this plan.
        try {
            co_await service.savePilotId(pilotId);
        } catch (const std::exception& error) {
            DebugLog::write("Error saving SimBrief Pilot ID: " + errorText(error));
        }
        // A fetch failure is caught by the outer handler and leaves ofp empty.
        ofp = co_await service.fetchOFP(pilotId);
    } catch (const std::exception& error) {
        failure = errorText(error);
    } catch (...) {
        failure = QStringLiteral("Exception: unknown error");
    }
    // If the screen was hidden in the meantime, the result is dropped and m_loading keeps its
    // current value.
    if (!guard.shown())
        co_return;
    m_loading = false;
    if (ofp) {
        // The fetch time is taken only when a plan arrived, so a failed refresh keeps the age text
        // of the previous plan.
        m_planFetchedAt = m_clock.nowUtc();
        showPlan(std::move(ofp));
    } else {
        // On failure any earlier plan stays in m_ofp, and that together with the error is what
        // makes hasRefreshFailure true.
        m_errorMessage = withoutExceptionPrefix(failure);
        Q_EMIT changed();
    }
}

void SimbriefScreen::showPlan(std::optional<SimbriefOFP> ofp) {
    m_ofp = std::move(ofp);
    // With no plan, all three row models are emptied so that none of them shows rows of an earlier
    // plan.
    if (!m_ofp) {
        m_flightInfo.setRows({});
        m_fuel.setRows({});
        m_weights.setRows({});
        Q_EMIT changed();
        return;
    }
    const SimbriefOFP& plan = *m_ofp;
    // The callsign is shown in cyan. The cost index row is added only when the plan has one, so
    // the info block has five or six rows.
    QList<LabelValueRow> info{row("CALLSIGN", plan.callsign(), PaletteRole::Cyan),
                              row("AIRCRAFT", plan.aircraftIcao), row("FLIGHT LEVEL", plan.flightLevel),
                              row("DISTANCE", plan.distance), row("ETE", plan.ete)};
    if (!plan.costIndex.isEmpty())
        info.append(row("COST INDEX", plan.costIndex));
    m_flightInfo.setRows(info);
    // Block fuel and take-off weight are shown in amber. The fuel and weight blocks always have
    // four rows each.
    m_fuel.setRows({row("BLOCK", plan.blockFuel, PaletteRole::Amber), row("TRIP", plan.tripFuel),
                    row("RESERVE", plan.reserveFuel), row("TAXI", plan.taxiFuel)});
    m_weights.setRows({row("ZFW", plan.zeroFuelWeight), row("TOW", plan.takeoffWeight, PaletteRole::Amber),
                       row("LW", plan.landingWeight), row("PAYLOAD", plan.payload)});
    Q_EMIT changed();
}
