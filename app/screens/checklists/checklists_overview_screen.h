#pragma once

#include "navigation/tool_screen.h"
#include "screens/checklists/checklist_model_types.h"
#include "screens/checklists/overview_arguments.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

class ChecklistProvider;
class DownloadManager;

// The checklists of one aircraft with their progress. Everything shown comes
// from the checklist provider; the screen registers and loads the aircraft's
// data once, after its first frame, unless it is rebuilt by the quick switcher
// over checklists the provider already holds (skipLoad).
class ChecklistsOverviewScreen : public ToolScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by the navigation layer")
    Q_PROPERTY(bool hasAircraft READ hasAircraft CONSTANT)
    Q_PROPERTY(QString aircraftName READ aircraftName CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(ChecklistsModel* checklists READ checklists CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(bool allComplete READ allComplete NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)

public:
    ChecklistsOverviewScreen(AppState& state, DownloadManager& downloads, ChecklistProvider& checklists,
                             OverviewArguments arguments, bool skipLoad = false, QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/checklists/ChecklistsOverviewPage.qml"); }

    bool hasAircraft() const { return m_arguments.serverChecklist.has_value(); }
    QString aircraftName() const;
    QString description() const;
    ChecklistsModel* checklists() const;
    // While the provider's list is empty (also when the file had none).
    bool isLoading() const;
    // "<complete>/<total>".
    QString progressText() const;
    bool allComplete() const;
    QString statusText() const { return allComplete() ? "ALL COMPLETE" : "SELECT CHECKLIST"; }

    // Makes the checklist the active one and opens it.
    Q_INVOKABLE void openChecklist(const QString& checklistId);
    // At once, without asking: every tick and time of the aircraft goes.
    Q_INVOKABLE void resetAll();

Q_SIGNALS:
    void changed();

protected:
    void onShown() override;

private:
    QCoro::Task<> registerAndLoad();

    DownloadManager& m_downloads;
    ChecklistProvider& m_checklists;
    const OverviewArguments m_arguments;
    const bool m_skipLoad;
};
