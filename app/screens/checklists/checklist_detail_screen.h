#pragma once

#include "navigation/tool_screen.h"
#include "screens/checklists/checklist_model_types.h"
#include "screens/checklists/overview_arguments.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ChecklistProvider;
class DownloadManager;

// Where the pilot works through the provider's active checklist: ticks items
// (directly or challenge first, then confirm), sees the run time, keeps notes
// on items, resets, and is warned before leaving a checklist half done. The
// progress lives in the provider, which stores each tick before it returns.
class SystemFeedback;

class Clock;

class ChecklistDetailScreen : public ToolScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by the navigation layer")
    Q_PROPERTY(bool hasChecklist READ hasChecklist NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // Rows: itemId, challenge, response, isNote, isChecked, note, hasNote.
    Q_PROPERTY(ChecklistItemsModel* items READ items CONSTANT)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(bool isComplete READ isComplete NOTIFY changed)
    Q_PROPERTY(bool hasElapsedTime READ hasElapsedTime NOTIFY changed)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY changed)
    Q_PROPERTY(QString challengedItemId READ challengedItemId NOTIFY changed)
    Q_PROPERTY(bool hintVisible READ hintVisible NOTIFY changed)
    // The hint line's room, kept in challenge-response mode even once complete.
    Q_PROPERTY(bool hintRoomKept READ hintRoomKept NOTIFY changed)
    Q_PROPERTY(QString hintText READ hintText NOTIFY changed)
    Q_PROPERTY(bool hintIsChallenge READ hintIsChallenge NOTIFY changed)
    Q_PROPERTY(QString completedInText READ completedInText NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool noteDialogOpen READ noteDialogOpen NOTIFY noteDialogChanged)
    Q_PROPERTY(QString noteChallenge READ noteChallenge NOTIFY noteDialogChanged)
    Q_PROPERTY(QString noteText READ noteText NOTIFY noteDialogChanged)
    Q_PROPERTY(bool noteCanClear READ noteCanClear NOTIFY noteDialogChanged)

public:
    // `overview` rebuilds the overview under this screen when the quick
    // switcher comes back to the checklists.
    ChecklistDetailScreen(AppState& state, DownloadManager& downloads, ChecklistProvider& checklists,
                          OverviewArguments overview, QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/checklists/ChecklistDetailPage.qml"); }

    bool hasChecklist() const;
    QString title() const;
    ChecklistItemsModel* items() const;
    QString progressText() const;
    bool isComplete() const;
    bool hasElapsedTime() const;
    // Computed when the provider changes; the screen runs no clock of its own.
    QString elapsedText() const { return m_elapsedText; }
    QString challengedItemId() const { return m_challengedItemId; }
    bool hintVisible() const;
    bool hintRoomKept() const;
    QString hintText() const;
    bool hintIsChallenge() const { return !m_challengedItemId.isEmpty(); }
    // "COMPLETED IN <run time>" once complete with both times; empty otherwise.
    QString completedInText() const;
    QString statusText() const { return isComplete() ? "C/L COMPLETE" : "IN PROGRESS"; }

    bool noteDialogOpen() const { return !m_noteItemId.isEmpty(); }
    QString noteChallenge() const;
    QString noteText() const;
    bool noteCanClear() const { return !noteText().isEmpty(); }
    // "<n> item(s) not checked." and "Exit anyway?" on a second line.
    QString exitWarningText() const;

    // A tap on an item: ticks it, or in challenge-response mode challenges it
    // first. A ticked item stays ticked (only RESET clears it).
    Q_INVOKABLE void tapItem(const QString& itemId);
    Q_INVOKABLE void reset();
    // The complete status box closes the screen at once.
    Q_INVOKABLE void closeCompleted();

    // Long press: the note dialog for a standard item. Esc and the back key
    // cancel it.
    Q_INVOKABLE void openNote(const QString& itemId);
    // Stores the text without surrounding blanks; blanks only remove the note.
    Q_INVOKABLE void saveNote(const QString& text);
    Q_INVOKABLE void clearNote();
    Q_INVOKABLE void cancelNote();

    // The back arrow and the system back action: asks first when the
    // checklist is partly done and the warning is switched on.
    void back() override;

Q_SIGNALS:
    void changed();
    void noteDialogChanged();

protected:
    void onShown() override;

private:
    void rebuild();
    void playClickSound() const;
    void playCompleteSound() const;
    void closeNoteDialog();
    bool leavingNeedsWarning() const;
    QCoro::Task<> leaveAfterWarning();

    const Clock& m_clock;
    SystemFeedback& m_feedback;
    DownloadManager& m_downloads;
    ChecklistProvider& m_checklists;
    const OverviewArguments m_overview;
    QString m_challengedItemId;
    QString m_shownChecklistId;
    bool m_completionSoundPlayed = false;
    QString m_elapsedText;
    QString m_noteItemId;
};
