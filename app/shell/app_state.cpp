/*
 * Holds the state shared by all screens. It builds the tool catalogue, navigator, palette and
 * theme at construction; the auth, aircraft, charts and checklist providers are built on first
 * access, each parented to this object. The navigator creates screens by key through the
 * catalogue, passing this state to each factory. The settings' night mode sets the palette now and
 * on every settings change. The state is stored on a QML engine as a dynamic property so that
 * singletons can find it again.
 */
#include "shell/app_state.h"

#include "theme/palette.h"
#include "theme/theme.h"

#include "navigation/navigator.h"
#include "navigation/tool_catalogue.h"
#include "providers/aircraft_provider.h"
#include "providers/auth_provider.h"
#include "providers/charts_provider.h"
#include "providers/checklist_provider.h"
#include "providers/settings_provider.h"
#include "shell/tool_registration.h"
#include <QQmlEngine>

AppState::AppState(SettingsProvider& settings, const AppServices& services, QObject* parent)
    : QObject(parent), m_settings(settings), m_services(services), m_tools(new ToolCatalogue),
      m_navigator(new Navigator(this)), m_palette(new Palette(this)), m_theme(AppTheme::darkTheme(this)) {
    Q_ASSERT_X(services.complete(), "AppState", "every service must be given");
    registerTools(*m_tools);
    m_navigator->setToolFactory([this](const QString& key) { return m_tools->createScreen(key, *this); });
    m_palette->setNight(settings.nightMode());
    connect(&settings, &SettingsProvider::changed, m_palette,
            [this] { m_palette->setNight(m_settings.nightMode()); });
}

// The navigator is deleted here, before the catalogue and before the child providers and palette
// that QObject deletes afterwards.
AppState::~AppState() {
    delete m_navigator;
    m_navigator = nullptr;
}

namespace {
const char* const stateProperty = "aviluneAppState";
} // namespace

void AppState::attachTo(QQmlEngine& engine) {
    engine.setProperty(stateProperty, QVariant::fromValue<QObject*>(this));
}

// Reads back the pointer attachTo stored; attachTo must have run on this engine first.
AppState& AppState::ofEngine(QQmlEngine* engine) {
    auto* state = qobject_cast<AppState*>(engine->property(stateProperty).value<QObject*>());
    Q_ASSERT_X(state, "AppState::ofEngine", "the engine was not attached to an application state");
    return *state;
}

AuthProvider& AppState::auth() {
    if (!m_auth)
        m_auth = new AuthProvider(*m_services.auth, this);
    return *m_auth;
}

AircraftProvider& AppState::aircraft() {
    if (!m_aircraft)
        m_aircraft = new AircraftProvider(this);
    return *m_aircraft;
}

ChartsProvider& AppState::charts() {
    if (!m_charts)
        m_charts = new ChartsProvider(*m_services.charts, this);
    return *m_charts;
}

ChecklistProvider& AppState::checklist() {
    // The checklist state hangs on the aircraft state; the one instance is kept
    // whenever that changes, so ticks and timers survive.
    aircraft();
    if (!m_checklist)
        m_checklist = new ChecklistProvider(*m_services.checklistState, *m_services.clock, this);
    return *m_checklist;
}
