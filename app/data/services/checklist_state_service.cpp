/*
 * Keeps each checklist's checked items and per-item notes in the preferences store, under keys
 * built by stateKey and noteKey. Every method catches its own failures, writes them to the debug
 * log and returns normally, so a storage error never reaches the checklist screen. A failed load
 * returns an empty set or map instead of part of what was read.
 */
#include "data/services/checklist_state_service.h"

#include "core/app_error.h"
#include "core/debug_log.h"
#include "core/preferences_store.h"

ChecklistStateService::ChecklistStateService(PreferencesStore& preferences) : m_preferences(preferences) {}

QCoro::Task<> ChecklistStateService::saveChecklistState(QString checklistId, QStringList checkedItemIds) {
    try {
        co_await m_preferences.setStringList(stateKey(checklistId), checkedItemIds);
        DebugLog::write("Saved state for " + checklistId + ": " + QString::number(checkedItemIds.size()) +
                        " items checked");
    } catch (const std::exception& error) {
        DebugLog::write("Error saving checklist state: " + errorText(error));
    }
    co_return;
}

QCoro::Task<QSet<QString>> ChecklistStateService::loadChecklistState(QString checklistId) {
    QSet<QString> checked;
    try {
        // A checklist with no stored state yields an empty set.
        const QStringList stored = m_preferences.getStringList(stateKey(checklistId)).value_or(QStringList());
        // Duplicate ids in the stored list collapse to one entry.
        checked = QSet<QString>(stored.cbegin(), stored.cend());
        DebugLog::write("Loaded state for " + checklistId + ": " + QString::number(checked.size()) +
                        " items checked");
    } catch (const std::exception& error) {
        DebugLog::write("Error loading checklist state: " + errorText(error));
        // Clearing makes sure the failure returns an empty set.
        checked.clear();
    }
    co_return checked;
}

QCoro::Task<> ChecklistStateService::resetChecklistState(QString checklistId) {
    try {
        co_await m_preferences.remove(stateKey(checklistId));
        DebugLog::write("Reset state for " + checklistId);
    } catch (const std::exception& error) {
        DebugLog::write("Error resetting checklist state: " + errorText(error));
    }
    co_return;
}

QCoro::Task<> ChecklistStateService::saveItemNote(QString checklistId, QString itemId, QString note) {
    try {
        const QString key = noteKey(checklistId, itemId);
        // An empty note deletes the stored key rather than storing an empty string, and the delete
        // happens only when the key exists.
        if (note.isEmpty()) {
            if (m_preferences.contains(key))
                co_await m_preferences.remove(key);
        } else {
            co_await m_preferences.setString(key, note);
        }
        DebugLog::write("Saved note for " + checklistId + "/" + itemId);
    } catch (const std::exception& error) {
        DebugLog::write("Error saving item note: " + errorText(error));
    }
    co_return;
}

QCoro::Task<QHash<QString, QString>> ChecklistStateService::loadAllNotes(QString checklistId) {
    QHash<QString, QString> notes;
    try {
        // The trailing '_' separates the checklist id from the item id.
        const QString prefix = notePrefix + checklistId + '_';
        for (const QString& key : m_preferences.keys()) {
            if (!key.startsWith(prefix))
                continue;
            if (const std::optional<QString> note = m_preferences.getString(key))
                notes.insert(key.mid(prefix.size()), *note);
        }
    } catch (const std::exception& error) {
        DebugLog::write("Error loading all notes: " + errorText(error));
        // Notes read before the failure are dropped, so callers see either every note or none.
        notes.clear();
    }
    co_return notes;
}
