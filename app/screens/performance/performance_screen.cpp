#include "screens/performance/performance_screen.h"

#include "data/services/performance_service.h"
#include "shell/app_state.h"
#include "theme/palette.h"

PerformanceScreen::PerformanceScreen(AppState& state, QObject* parent)
    : PerformanceScreen(state, *state.services().performance, parent) {}

PerformanceScreen::PerformanceScreen(AppState& state, const PerformanceService& service, QObject* parent)
    : ToolScreen(state, state.navigator(), "performance", parent), m_service(service),
      m_texts(PerformanceForm::initialTexts(profile())) {
    connect(this, &PerformanceScreen::resultChanged, this, &PerformanceScreen::syncSpeedCards);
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
    if (m_result && m_result->checkInputs)
        return paletteRoleName(PaletteRole::Amber);
    return paletteRoleName(m_result && !m_result->maxWeightFits ? PaletteRole::Red : PaletteRole::Cyan);
}

QString PerformanceScreen::statusRole() const {
    if (m_result && m_result->checkInputs)
        return paletteRoleName(PaletteRole::Amber);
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
    m_mode = index == 0 ? PerformanceMode::takeoff : PerformanceMode::landing;
    restartSelection();
}

void PerformanceScreen::selectAircraft(int index) {
    if (index < 0 || index >= PerformanceProfiles::all().size())
        return;
    m_aircraft = index;
    restartSelection();
}

void PerformanceScreen::selectFlap(int index) {
    if (index < 0 || index >= PerformanceForm::flaps(profile(), m_mode).size())
        return;
    m_flap = index;
    Q_EMIT selectionChanged();
    clearResult();
}

void PerformanceScreen::selectWind(int index) {
    if (index < 0 || index > 1)
        return;
    m_headwind = index == 0;
    Q_EMIT selectionChanged();
}

void PerformanceScreen::calculate() {
    const PerformanceInput input = PerformanceForm::toInput(profile(), m_flap, m_headwind, m_texts);
    m_result = PerformanceForm::evaluate(m_service, profile(), m_mode, input);
    Q_EMIT resultChanged();
}

const AircraftPerformanceProfile& PerformanceScreen::profile() const {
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
    clearResult();
}

void PerformanceScreen::clearResult() {
    if (!m_result)
        return;
    m_result.reset();
    Q_EMIT resultChanged();
}
