#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class PreferencesStore;

// Keeps what the pilot has done with each checklist across restarts: the ticked
// items and the notes on items. Every operation writes its result to the store
// before it returns and never fails: a store failure is logged and answered
// with a neutral result.
class ChecklistStateService {
public:
    static inline const QString statePrefix = QStringLiteral("checklist_state_");
    static inline const QString notePrefix = QStringLiteral("checklist_note_");

    explicit ChecklistStateService(PreferencesStore& preferences);

    static QString stateKey(const QString& checklistId) { return statePrefix + checklistId; }
    static QString noteKey(const QString& checklistId, const QString& itemId) {
        return notePrefix + checklistId + '_' + itemId;
    }

    QCoro::Task<> saveChecklistState(QString checklistId, QStringList checkedItemIds);
    QCoro::Task<QSet<QString>> loadChecklistState(QString checklistId);
    // Ticks only; the notes stay.
    QCoro::Task<> resetChecklistState(QString checklistId);
    // An empty note removes the stored one.
    QCoro::Task<> saveItemNote(QString checklistId, QString itemId, QString note);
    // Item id to note text.
    QCoro::Task<QHash<QString, QString>> loadAllNotes(QString checklistId);

private:
    PreferencesStore& m_preferences;
};
