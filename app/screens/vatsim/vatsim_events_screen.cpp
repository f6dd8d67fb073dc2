/*
 * Shows the network's upcoming events as cards and opens an event's web page on a tap. Showing the
 * screen starts a half-minute tick and a load. Hiding it stops the tick. Each load raises a
 * counter, fetches the events and drops its answer if the screen was hidden or a newer load began.
 * A kept answer replaces the events and rebuilds the card rows. The changed signal carries every
 * property, so each tick also re-reads the fetch age and its colour against the clock.
 */
#include "screens/vatsim/vatsim_events_screen.h"

#include "core/debug_log.h"
#include "core/clock.h"
#include "core/detached_task.h"
#include "core/url_opener.h"
#include "data/network/event_time_text.h"
#include "data/services/data_age.h"
#include "data/services/vatsim_service.h"
#include "shell/app_state.h"
#include "theme/palette.h"

#include <QHash>
#include <utility>

namespace {

// One card per event, in feed order. The key is built from name, start and link, so a card keeps
// its key across reloads even when the list order changes.
QList<EventCardRow> cardsOf(const QList<VatsimEvent>& events) {
    QList<EventCardRow> rows;
    QHash<QString, int> seen;
    for (const VatsimEvent& event : events) {
        // Events keep their card across reloads by what they are, not where.
        QString key = event.name + QLatin1Char('|') + event.startTime + QLatin1Char('|') + event.link;
        // The hash returns the earlier count before incrementing. The first of two identical
        // events keeps "N|T|L", and the second becomes "N|T|L#1", so keys stay unique.
        if (const int repeat = seen[key]++; repeat > 0)
            key += QLatin1Char('#') + QString::number(repeat);
        rows.append({.key = key,
                     .name = event.name.toUpper(),
                     .type = event.type.toUpper(),
                     .time = eventTimeText(event.startTime, event.endTime),
                     .airports = event.airports,
                     .description = event.shortDescription,
                     .hasLink = !event.link.isEmpty()});
    }
    return rows;
}

} // namespace

VatsimEventsScreen::VatsimEventsScreen(AppState& state, QObject* parent)
    : ToolScreen(state, state.navigator(), "events", parent), m_vatsim(*state.services().vatsim),
      m_clock(*state.services().clock), m_urls(*state.services().urls) {
    // 30 000 ms: every half minute while shown, changed is emitted so ageRole can turn amber
    // without a reload.
    m_ageTick.setInterval(30'000);
    connect(&m_ageTick, &QTimer::timeout, this, &VatsimEventsScreen::changed);
}

void VatsimEventsScreen::onShown() {
    m_ageTick.start();
    refresh();
}

void VatsimEventsScreen::onHidden() {
    m_ageTick.stop();
}

QString VatsimEventsScreen::countText() const {
    return QString::number(m_events.size()) + QStringLiteral(" UPCOMING EVENTS");
}

// Empty until some answer has been held, so no age is shown before the first fetch.
QString VatsimEventsScreen::ageText() const {
    return m_fetchedAt.isValid() ? QStringLiteral("EVENTS FETCHED ") + dataage::utcTimeText(m_fetchedAt) : QString();
}

QString VatsimEventsScreen::ageRole() const {
    // Amber once the fetch is older than the service's events lifetime, measured with the injected
    // clock.
    const bool old = dataage::olderThan(m_fetchedAt, m_clock.nowUtc(), VatsimService::eventsLifetime);
    return paletteRoleName(old ? PaletteRole::Amber : PaletteRole::SecondaryText);
}

void VatsimEventsScreen::refresh() {
    detach(load(), "Loading the events");
}

QCoro::Task<> VatsimEventsScreen::load() {
    const ShownGuard guard = this->guard();
    // Each load takes a new number. An answer arriving after a later refresh started finds load !=
    // m_loads and is thrown away, so only the newest load writes state.
    const int load = ++m_loads;
    VatsimService& service = m_vatsim;
    m_loading = true;
    Q_EMIT changed();
    Fetched<QList<VatsimEvent>> events = co_await service.fetchEvents();
    if (!guard.shown() || load != m_loads)
        co_return;
    // Set from every kept answer, so a later success clears an earlier failure message.
    m_failure = events.failure;
    // A failure with nothing held keeps what is shown.
    if (events.fetchedAt.isValid()) {
        m_events = std::move(events.value);
        m_fetchedAt = events.fetchedAt;
        // Rows are rebuilt from the stored events, so card indexes match m_events for openEvent.
        m_rows.setRows(cardsOf(m_events));
    }
    m_loading = false;
    Q_EMIT changed();
}

void VatsimEventsScreen::openEvent(int index) {
    // Out-of-range indexes and cards without a link do nothing.
    if (index < 0 || index >= m_events.size() || m_events[index].link.isEmpty())
        return;
    const QString& link = m_events[index].link;
    // The link is parsed strictly, and UrlOpener decides whether it may be opened. A refused link
    // is only logged.
    const QUrl url(link, QUrl::StrictMode);
    if (!UrlOpener::isOpenable(url)) {
        DebugLog::write(QStringLiteral("Event link refused: ") + link);
        return;
    }
    m_urls.open(url);
}
