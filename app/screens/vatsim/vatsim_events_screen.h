#pragma once

#include "data/network/vatsim_event.h"
#include "lists/record_list_model.h"
#include "navigation/tool_screen.h"
#include "screens/vatsim/vatsim_rows.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QTimer>
#include <optional>
#include <QtQml/qqmlregistration.h>

// The latest events of the network, one card each; a tap opens the event's
// web page.
class VatsimService;

class Clock;
class UrlOpener;

class VatsimEventsScreen : public ToolScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its screen")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    // "12 UPCOMING EVENTS"
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    // The events list is known (an answer came, now or before): only then is
    // its count, even none, said.
    Q_PROPERTY(bool hasEvents READ hasEvents NOTIFY changed)
    // The latest load failed: the reason in a pilot's words, with RETRY.
    Q_PROPERTY(bool hasFailure READ hasFailure NOTIFY changed)
    Q_PROPERTY(QString failureTitle READ failureTitle CONSTANT)
    Q_PROPERTY(QString failureReason READ failureReason NOTIFY changed)
    // "EVENTS FETCHED 14:32Z", amber once older than the list's five minutes.
    Q_PROPERTY(QString ageText READ ageText NOTIFY changed)
    Q_PROPERTY(QString ageRole READ ageRole NOTIFY changed)
    Q_PROPERTY(RowListModel* events READ events CONSTANT)

public:
    explicit VatsimEventsScreen(AppState& state, QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/vatsim/VatsimEventsPage.qml"); }

    bool isLoading() const { return m_loading; }
    QString countText() const;
    bool hasEvents() const { return m_fetchedAt.isValid(); }
    bool hasFailure() const { return m_failure.has_value(); }
    QString failureTitle() const { return QStringLiteral("COULD NOT REACH THE VATSIM NETWORK"); }
    QString failureReason() const { return m_failure.value_or(QString()); }
    QString ageText() const;
    QString ageRole() const;
    RecordListModel<EventCardRow>* events() { return &m_rows; }

    // The refresh button: loads again, also while a load runs.
    Q_INVOKABLE void refresh();
    // A tap on the card at `index`: its link in the browser, when it is an
    // http or https address.
    Q_INVOKABLE void openEvent(int index);

Q_SIGNALS:
    void changed();

protected:
    void onShown() override;
    void onHidden() override;

private:
    QCoro::Task<> load();

    VatsimService& m_vatsim;
    const Clock& m_clock;
    QTimer m_ageTick; // the age's colour follows the clock while shown
    UrlOpener& m_urls;
    bool m_loading = false;
    int m_loads = 0;
    QList<VatsimEvent> m_events;
    QDateTime m_fetchedAt;
    std::optional<QString> m_failure;
    RecordListModel<EventCardRow> m_rows;
};
