#pragma once

#include "data/models/checklist.h"
#include "data/models/checklist_data.h"
#include "providers/checklist_items_model.h"
#include "providers/checklists_model.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class ChecklistStateService;
class Clock;

// Loaded checklists, the checklist being worked and its start and completion
// times. One instance lives for the whole run so that work in progress
// survives every screen change. Memory changes first and listeners hear
// `changed`; ticks and notes are written to the progress store before the
// operation returns, in the same event-loop turn, so nothing shown is lost.
class ChecklistProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(ChecklistsModel* checklistsModel READ checklistsModel CONSTANT)
    Q_PROPERTY(ChecklistItemsModel* activeItems READ activeItems CONSTANT)
    Q_PROPERTY(int checklistCount READ checklistCount NOTIFY changed)
    Q_PROPERTY(int completeCount READ completeCount NOTIFY changed)
    Q_PROPERTY(bool allComplete READ allComplete NOTIFY changed)
    Q_PROPERTY(bool hasActiveChecklist READ hasActiveChecklist NOTIFY changed)
    Q_PROPERTY(QString activeChecklistId READ activeChecklistId NOTIFY changed)
    Q_PROPERTY(QString activeChecklistName READ activeChecklistName NOTIFY changed)
    Q_PROPERTY(int activeCheckedItems READ activeCheckedItems NOTIFY changed)
    Q_PROPERTY(int activeTotalItems READ activeTotalItems NOTIFY changed)
    Q_PROPERTY(bool activeIsComplete READ activeIsComplete NOTIFY changed)
    // Invalid while there is none.
    Q_PROPERTY(QDateTime activeStartTime READ activeStartTimeOrInvalid NOTIFY changed)
    Q_PROPERTY(QDateTime activeEndTime READ activeEndTimeOrInvalid NOTIFY changed)

public:
    ChecklistProvider(ChecklistStateService& progress, Clock& clock, QObject* parent = nullptr);

    // A data file becomes runtime checklists: ids "<file id>_<checklist id>",
    // items "<checklist id>_<position>", phases, categories, short names.
    static QList<ChecklistPtr> convertToChecklists(const ChecklistDataFile& file, const QString& fileId);
    static FlightPhase parsePhase(const QString& text);
    static QString getShortName(const QString& name);

    // Converts and keeps the file under its id (replacing an earlier one) with
    // the stored progress applied; does not notify. None does nothing.
    QCoro::Task<> registerLoadedData(QString fileId, std::optional<ChecklistDataFile> file);
    // Fresh copies of the registered checklists, with stored progress, become
    // the working list; the active checklist is cleared.
    QCoro::Task<> loadChecklistsForId(QString fileId);

    const QHash<QString, QList<ChecklistPtr>>& loadedChecklists() const { return m_loaded; }
    // A copy of the working list; the checklists themselves are shared.
    QList<ChecklistPtr> checklists() const { return m_working; }
    const ChecklistPtr& activeChecklist() const { return m_active; }
    // The working list's checklist with the same id, else the one given.
    void setActiveChecklist(ChecklistPtr checklist);
    // Selects from the working list; false when no checklist there has the id.
    Q_INVOKABLE bool setActiveChecklistById(const QString& checklistId);

    // Records the active checklist's start time unless it has one.
    Q_INVOKABLE void startChecklistTimer();
    // Raises AppError "Item not found: " + id, before anything changes, when
    // the active checklist lacks the item.
    QCoro::Task<> toggleChecklistItem(QString itemId);
    // An empty text removes the note.
    QCoro::Task<> setItemNote(QString itemId, QString text);
    // Clears the ticks and restarts the time of the active checklist.
    QCoro::Task<> resetActiveChecklist();
    // Clears ticks and times of every checklist of the working list.
    QCoro::Task<> resetAllChecklists();

    std::optional<QDateTime> activeChecklistStartTime() const;
    std::optional<QDateTime> activeChecklistEndTime() const;

    ChecklistsModel* checklistsModel() { return &m_checklistsModel; }
    ChecklistItemsModel* activeItems() { return &m_activeItems; }

    int checklistCount() const { return int(m_working.size()); }
    int completeCount() const;
    bool allComplete() const { return checklistCount() > 0 && completeCount() == checklistCount(); }
    bool hasActiveChecklist() const { return m_active != nullptr; }
    QString activeChecklistId() const { return m_active ? m_active->id : QString(); }
    QString activeChecklistName() const { return m_active ? m_active->name : QString(); }
    int activeCheckedItems() const { return m_active ? m_active->checkedItems() : 0; }
    int activeTotalItems() const { return m_active ? m_active->totalItems() : 0; }
    bool activeIsComplete() const { return m_active && m_active->isComplete(); }
    QDateTime activeStartTimeOrInvalid() const { return activeChecklistStartTime().value_or(QDateTime()); }
    QDateTime activeEndTimeOrInvalid() const { return activeChecklistEndTime().value_or(QDateTime()); }

Q_SIGNALS:
    void changed();

private:
    // Reads ticks and notes of all the checklists side by side, then applies them.
    QCoro::Task<> loadStateForAllChecklists(QList<ChecklistPtr> checklists);
    QCoro::Task<> saveChecklistState(ChecklistPtr checklist);
    QCoro::Task<> dropStateOfMissingItems(ChecklistPtr checklist, QSet<QString> missingTicks,
                                          QSet<QString> missingNotes);

    ChecklistStateService& m_progress;
    Clock& m_clock;
    QHash<QString, QList<ChecklistPtr>> m_loaded;
    QList<ChecklistPtr> m_working;
    ChecklistPtr m_active;
    QHash<QString, QDateTime> m_startTimes;
    QHash<QString, QDateTime> m_endTimes;
    ChecklistsModel m_checklistsModel;
    ChecklistItemsModel m_activeItems;
};
