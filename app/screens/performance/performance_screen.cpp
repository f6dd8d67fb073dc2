/*
 * Drives the performance tool. It holds the form texts, the headwind choice, each field's source
 * and which fields the pilot edited, and passes them together to the fill and edit functions,
 * whose returned state is copied back. The runway picker loads the departure or destination
 * airport for the current mode, and each picked runway triggers an automatic fill. Changing the
 * mode, aircraft or flap, and each flight fill, drop the computed result; calculate builds a new
 * one from the current form.
 */
#include "screens/performance/performance_screen.h"

#include "data/services/performance_service.h"
#include "providers/flight_provider.h"
#include "shell/app_state.h"
#include "theme/palette.h"

// Uses the app's performance service.
PerformanceScreen::PerformanceScreen(AppState& state, QObject* parent)
    : PerformanceScreen(state, *state.services().performance, parent) {}

PerformanceScreen::PerformanceScreen(AppState& state, const PerformanceService& service, QObject* parent)
    : ToolScreen(state, state.navigator(), "performance", parent), m_service(service),
      m_flight(*state.services().flight),
      m_picker(*this, *state.services().airports, *state.services().vatsim),
      m_texts(PerformanceForm::initialTexts(profile())) {
    // The cards are rebuilt on every result change, including the reset to no result.
    connect(this, &PerformanceScreen::resultChanged, this, &PerformanceScreen::syncSpeedCards);
    connect(&m_picker, &RunwayPicker::runwayPicked, this, [this] { applyFlightFill(FillKind::automatic); });
    // The code is set here, but the airport is loaded only when the screen is shown.
    m_picker.setAirportCode(flightAirport(m_mode));
}

// With a flight set, its airport is looked up as the screen opens.
void PerformanceScreen::onShown() {
    // Loads only when a code is set and no airport has been loaded yet.
    if (!m_picker.airportCode().isEmpty() && !m_picker.airport())
        m_picker.load(m_mode, plannedRunway());
}

QString PerformanceScreen::flightAirport(PerformanceMode mode) const {
    return mode == PerformanceMode::takeoff ? m_flight.departure() : m_flight.destination();
}

QString PerformanceScreen::plannedRunway() const {
    const std::optional<CurrentFlight>& flight = m_flight.flight();
    // Without a flight there is no planned runway.
    if (!flight)
        return {};
    return m_mode == PerformanceMode::takeoff ? flight->departureRunway : flight->arrivalRunway;
}

void PerformanceScreen::loadAirport() {
    m_picker.load(m_mode, plannedRunway());
}

void PerformanceScreen::fill() {
    applyFlightFill(FillKind::explicitFill);
}

QString PerformanceScreen::sourceOf(PerformanceField field) const {
    const auto found = m_sources.constFind(field);
    if (found == m_sources.constEnd())
        return {};
    // For example, source "METAR" marked as an estimate reads "METAR  ·  ESTIMATE".
    return found->estimate ? found->source + QStringLiteral("  ·  ESTIMATE") : found->source;
}

void PerformanceScreen::editByPilot(PerformanceField field, const QString& text) {
    QString& current = fieldText(m_texts, field);
    // Unchanged text leaves the sources and edit marks alone.
    if (current == text)
        return;
    PerformanceFillState state{m_texts, m_headwind, m_sources, m_edited};
    state = editField(state, field, text);
    m_texts = state.texts;
    m_sources = state.sources;
    m_edited = state.edited;
    Q_EMIT fieldsChanged();
    Q_EMIT fillChanged();
}

void PerformanceScreen::applyFlightFill(FillKind kind) {
    const PerformanceFillInput input{m_mode, m_flight.flight(), m_picker.airport(), m_picker.pickedRunway(),
                                     m_picker.metar()};
    const PerformanceFill filled = fillPerformance(input);
    // The plan's aircraft, unless the pilot chose another.
    if (!filled.aircraftProfileId.isEmpty() && (kind == FillKind::explicitFill || !m_aircraftChosen)) {
        const QList<AircraftPerformanceProfile>& profiles = PerformanceProfiles::all();
        for (qsizetype i = 0; i < profiles.size(); ++i)
            if (profiles[i].id == filled.aircraftProfileId && i != m_aircraft) {
                m_aircraft = int(i);
                // Resets the flap and the weight to the new maximum before applyFill, so the fill
                // can then overwrite the weight.
                restartSelection();
            }
    }
    PerformanceFillState state{m_texts, m_headwind, m_sources, m_edited};
    state = applyFill(state, filled, kind);
    m_texts = state.texts;
    m_headwind = state.headwind;
    m_sources = state.sources;
    m_edited = state.edited;
    m_windNote = filled.windNote;
    if (!filled.gustText.isEmpty())
        m_windNote =
            m_windNote.isEmpty() ? filled.gustText : m_windNote + QStringLiteral("  ·  ") + filled.gustText;
    clearResult();
    // Emitted because the aircraft or flap may have moved above.
    Q_EMIT selectionChanged();
    Q_EMIT fieldsChanged();
    Q_EMIT fillChanged();
}

QStringList PerformanceScreen::modeLabels() const {
    return {QStringLiteral("TAKEOFF"), QStringLiteral("LANDING")};
}

QStringList PerformanceScreen::windLabels() const {
    return {QStringLiteral("HEAD"), QStringLiteral("TAIL")};
}

// TAKEOFF and HEAD in green, LANDING and TAIL in amber.
QStringList PerformanceScreen::toggleAccents() const {
    return {paletteRoleName(PaletteRole::Green), paletteRoleName(PaletteRole::Amber)};
}

QStringList PerformanceScreen::aircraftNames() const {
    QStringList names;
    for (const AircraftPerformanceProfile& aircraft : PerformanceProfiles::all())
        names.append(aircraft.name);
    return names;
}

QStringList PerformanceScreen::flapLabels() const {
    QStringList labels;
    for (const FlapSetting& flap : PerformanceForm::flaps(profile(), m_mode))
        labels.append(flap.label);
    return labels;
}

void PerformanceScreen::syncSpeedCards() {
    QList<SpeedCardRow> cards;
    if (m_result)
        for (const SpeedCardText& card : m_result->speeds)
            cards.append({.label = card.label, .value = card.value});
    m_speedCards.setRows(cards);
}

// A weight that does not fit is never shown in the colour of an allowed one.
QString PerformanceScreen::maxWeightRole() const {
    // A result that asks for the inputs to be checked shows amber first; otherwise red means too
    // heavy, and cyan covers both a fitting weight and no result.
    if (m_result && m_result->checkInputs)
        return paletteRoleName(PaletteRole::Amber);
    return paletteRoleName(m_result && !m_result->maxWeightFits ? PaletteRole::Red : PaletteRole::Cyan);
}

QString PerformanceScreen::statusRole() const {
    if (m_result && m_result->checkInputs)
        return paletteRoleName(PaletteRole::Amber);
    // With no result the status is green.
    return paletteRoleName(m_result && !m_result->runwayOk ? PaletteRole::Red : PaletteRole::Green);
}

QString PerformanceScreen::statusIcon() const {
    if (m_result && m_result->checkInputs)
        return QStringLiteral("error_outline");
    return m_result && !m_result->runwayOk ? QStringLiteral("warning") : QStringLiteral("check_circle");
}

void PerformanceScreen::selectMode(int index) {
    if (index < 0 || index > 1)
        return;
    const PerformanceMode previous = m_mode;
    m_mode = index == 0 ? PerformanceMode::takeoff : PerformanceMode::landing;
    // Runs even when the same mode is picked again, which resets the flap and weight.
    restartSelection();
    // The other end of the flight, unless the pilot typed another airport.
    const QString code = m_picker.airportCode();
    // Moves to the other end only if the field is empty or still holds the previous mode's flight
    // airport. For example, with the departure code shown, switching to landing loads the
    // destination; a typed code stays and its runways are only reordered.
    if (m_mode != previous && !flightAirport(m_mode).isEmpty() &&
        (code.isEmpty() || code == flightAirport(previous))) {
        m_picker.setAirportCode(flightAirport(m_mode));
        m_picker.load(m_mode, plannedRunway());
    } else {
        m_picker.reorder(m_mode);
    }
}

void PerformanceScreen::selectAircraft(int index) {
    // The aircraft must be in the profile list, since profile() does not check it.
    if (index < 0 || index >= PerformanceProfiles::all().size())
        return;
    m_aircraft = index;
    m_aircraftChosen = true;
    restartSelection();
}

void PerformanceScreen::selectFlap(int index) {
    // Bounded by the flaps of the current aircraft and mode.
    if (index < 0 || index >= PerformanceForm::flaps(profile(), m_mode).size())
        return;
    m_flap = index;
    Q_EMIT selectionChanged();
    clearResult();
}

void PerformanceScreen::selectWind(int index) {
    if (index < 0 || index > 1)
        return;
    PerformanceFillState state{m_texts, m_headwind, m_sources, m_edited};
    // Index 0 is headwind. The result is kept.
    state = setHeadwind(state, index == 0);
    m_headwind = state.headwind;
    m_sources = state.sources;
    m_edited = state.edited;
    Q_EMIT selectionChanged();
    Q_EMIT fillChanged();
}

void PerformanceScreen::calculate() {
    // Built from the texts as they stand, including typed edits.
    const PerformanceInput input = PerformanceForm::toInput(profile(), m_flap, m_headwind, m_texts);
    m_result = PerformanceForm::evaluate(m_service, profile(), m_mode, input);
    Q_EMIT resultChanged();
}

const AircraftPerformanceProfile& PerformanceScreen::profile() const {
    // Not range-checked; selectAircraft and applyFlightFill keep m_aircraft within the list.
    return PerformanceProfiles::all()[m_aircraft];
}

void PerformanceScreen::setField(QString& field, const QString& text) {
    if (field == text)
        return;
    field = text;
    Q_EMIT fieldsChanged();
}

void PerformanceScreen::restartSelection() {
    m_flap = 0;
    Q_EMIT selectionChanged();
    setField(m_texts.weight, PerformanceForm::maxWeightText(profile(), m_mode));
    // The weight is the new maximum now, neither filled nor typed.
    if (m_sources.remove(PerformanceField::weight) + m_edited.remove(PerformanceField::weight) > 0)
        Q_EMIT fillChanged();
    clearResult();
}

void PerformanceScreen::clearResult() {
    // resultChanged fires only when there was a result to drop.
    if (!m_result)
        return;
    m_result.reset();
    Q_EMIT resultChanged();
}
