#include "screens/vatsim/vatsim_events_screen.h"

#include "core/debug_log.h"
#include "core/detached_task.h"
#include "core/url_opener.h"
#include "data/network/event_time_text.h"
#include "data/services/vatsim_service.h"
#include "shell/app_state.h"

#include <QHash>
#include <utility>

namespace {

QList<EventCardRow> cardsOf(const QList<VatsimEvent>& events) {
    QList<EventCardRow> rows;
    QHash<QString, int> seen;
    for (const VatsimEvent& event : events) {
        // Events keep their card across reloads by what they are, not where.
        QString key = event.name + QLatin1Char('|') + event.startTime + QLatin1Char('|') + event.link;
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
      m_urls(*state.services().urls) {}

void VatsimEventsScreen::onShown() {
    refresh();
}

QString VatsimEventsScreen::countText() const {
    return QString::number(m_events.size()) + QStringLiteral(" UPCOMING EVENTS");
}

void VatsimEventsScreen::refresh() {
    detach(load(), "Loading the events");
}

QCoro::Task<> VatsimEventsScreen::load() {
    const ShownGuard guard = this->guard();
    const int load = ++m_loads;
    VatsimService& service = m_vatsim;
    m_loading = true;
    Q_EMIT changed();
    QList<VatsimEvent> events = co_await service.getEvents();
    if (!guard.shown() || load != m_loads)
        co_return;
    m_events = std::move(events);
    m_rows.setRows(cardsOf(m_events));
    m_loading = false;
    Q_EMIT changed();
}

void VatsimEventsScreen::openEvent(int index) {
    if (index < 0 || index >= m_events.size() || m_events[index].link.isEmpty())
        return;
    const QString& link = m_events[index].link;
    const QUrl url(link, QUrl::StrictMode);
    if (!UrlOpener::isOpenable(url)) {
        DebugLog::write(QStringLiteral("Event link refused: ") + link);
        return;
    }
    m_urls.open(url);
}
