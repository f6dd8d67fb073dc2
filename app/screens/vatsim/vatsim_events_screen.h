#pragma once

#include "data/network/vatsim_event.h"
#include "lists/record_list_model.h"
#include "navigation/tool_screen.h"
#include "screens/vatsim/vatsim_rows.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

// The latest events of the network, one card each; a tap opens the event's
// web page.
class VatsimService;

class UrlOpener;

class VatsimEventsScreen : public ToolScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its screen")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    // "12 UPCOMING EVENTS"
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(RowListModel* events READ events CONSTANT)

public:
    explicit VatsimEventsScreen(AppState& state, QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/vatsim/VatsimEventsPage.qml"); }

    bool isLoading() const { return m_loading; }
    QString countText() const;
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

private:
    QCoro::Task<> load();

    VatsimService& m_vatsim;
    UrlOpener& m_urls;
    bool m_loading = false;
    int m_loads = 0;
    QList<VatsimEvent> m_events;
    RecordListModel<EventCardRow> m_rows;
};
