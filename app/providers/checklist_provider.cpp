/*
 * Turns parsed checklist data files into shared runtime checklists, keeps one registered set per
 * file id, and works on deep copies of one set as the working list. Stored ticks and notes are
 * read through the progress service and applied to items. Each tick, note or reset changes memory
 * first, then notifies the item and checklist models and the changed signal, then writes to the
 * service. Start and end times live only in two hashes keyed by checklist id. registerLoadedData
 * must run for a file id before loadChecklistsForId can find it.
 */
#include "providers/checklist_provider.h"

#include "core/app_error.h"
#include "core/characters.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "data/services/checklist_state_service.h"

#include <vector>

namespace {

// Keys are lower case with underscores because parsePhase normalises the text that way before the
// lookup; two spellings lead to securing.
const QHash<QString, FlightPhase>& phasesByName() {
    static const QHash<QString, FlightPhase> phases{
        {"cockpit_preparation", FlightPhase::cockpitPreparation},
        {"before_start", FlightPhase::beforeStart},
        {"after_start", FlightPhase::afterStart},
        {"taxi", FlightPhase::taxi},
        {"line_up", FlightPhase::lineUp},
        {"approach", FlightPhase::approach},
        {"landing", FlightPhase::landing},
        {"after_landing", FlightPhase::afterLanding},
        {"parking", FlightPhase::parking},
        {"securing", FlightPhase::securing},
        {"securing_the_aircraft", FlightPhase::securing},
    };
    return phases;
}

// Keys are upper case because getShortName upper-cases the name before the lookup.
const QHash<QString, QString>& fixedShortNames() {
    static const QHash<QString, QString> names{
        {"COCKPIT PREPARATION", "CKPT PREP"},  {"BEFORE START", "BEF START"},   {"AFTER START", "AFT START"},
        {"BEFORE TAKEOFF", "BEF T/O"},         {"AFTER TAKEOFF", "AFT T/O"},    {"AFTER LANDING", "AFT LDG"},
        {"SECURING THE AIRCRAFT", "SECURING"}, {"DEPARTURE CHANGE", "DEP CHG"}, {"LINE UP", "LINE UP"},
    };
    return names;
}

// Case-insensitive; any other text, empty included, is normal.
ChecklistCategory categoryOf(const QString& text) {
    const QString lower = text.toLower();
    if (lower == QLatin1String("abnormal"))
        return ChecklistCategory::abnormal;
    if (lower == QLatin1String("emergency"))
        return ChecklistCategory::emergency;
    return ChecklistCategory::normal;
}

} // namespace

ChecklistProvider::ChecklistProvider(ChecklistStateService& progress, Clock& clock, QObject* parent)
    : QObject(parent), m_progress(progress), m_clock(clock) {}

FlightPhase ChecklistProvider::parsePhase(const QString& text) {
    // "Before Start" becomes "before_start" and maps to beforeStart; an unknown or empty phase
    // such as "Cruise" falls back to cockpitPreparation.
    const QString normalised = text.toLower().replace(' ', '_');
    return phasesByName().value(normalised, FlightPhase::cockpitPreparation);
}

QString ChecklistProvider::getShortName(const QString& name) {
    const QString upper = name.toUpper();
    if (auto fixed = fixedShortNames().constFind(upper); fixed != fixedShortNames().constEnd())
        return *fixed;
    // Otherwise each word of four or more graphemes keeps its first three, so "Before Landing"
    // becomes "BEF LAN" while "UP" stays whole; counting graphemes keeps combined characters
    // together.
    QStringList words = upper.split(' ');
    for (QString& word : words)
        if (Characters::graphemeCount(word) >= 4)
            word = Characters::leftGraphemes(word, 3);
    return words.join(' ');
}

QList<ChecklistPtr> ChecklistProvider::convertToChecklists(const ChecklistDataFile& file,
                                                           const QString& fileId) {
    QList<ChecklistPtr> checklists;
    for (const ChecklistData& data : file.checklists) {
        auto checklist = std::make_shared<Checklist>();
        // The file id prefix keeps checklists of different files apart, and stored progress is
        // looked up by this id.
        checklist->id = fileId + '_' + data.id;
        checklist->name = data.name;
        checklist->shortName = getShortName(data.name);
        checklist->phase = parsePhase(data.phase);
        checklist->category = categoryOf(data.category);
        checklist->aircraftId = fileId;
        int position = 0;
        for (const ChecklistItemData& line : data.items) {
            ChecklistItem item;
            // Positions count notes too, so the third line of "bs" is "bs_2" and inserting a line
            // in the file shifts the ids, and the stored state, of every line after it.
            item.id = data.id + '_' + QString::number(position++);
            item.challenge = line.challenge;
            item.response = line.response;
            item.type = line.isNote ? ItemType::note : ItemType::standard;
            checklist->items.append(item);
        }
        checklists.append(checklist);
    }
    return checklists;
}

QCoro::Task<> ChecklistProvider::registerLoadedData(QString fileId, std::optional<ChecklistDataFile> file) {
    if (!file)
        co_return;
    QList<ChecklistPtr> checklists = convertToChecklists(*file, fileId);
    // Replaces any earlier set under the same id; copies already made by loadChecklistsForId are
    // not touched.
    m_loaded.insert(fileId, checklists);
    DebugLog::write("Registered " + QString::number(checklists.size()) + " checklists for " + fileId);
    // Progress is applied to the registered checklists themselves, which later deep copies carry
    // along.
    co_await loadStateForAllChecklists(checklists);
    DebugLog::write("Loaded state for all checklists");
}

QCoro::Task<> ChecklistProvider::loadChecklistsForId(QString fileId) {
    // Everything is emptied and announced before the await, so views never show the previous
    // file's checklists while progress loads; an unknown id leaves them empty.
    m_working.clear();
    m_active.reset();
    m_activeItems.setChecklist(nullptr);
    m_checklistsModel.setChecklists({});
    Q_EMIT changed();

    const auto registered = m_loaded.constFind(fileId);
    if (registered == m_loaded.constEnd()) {
        DebugLog::write("No checklists found for ID: " + fileId);
        co_return;
    }
    QList<ChecklistPtr> copies;
    // Deep copies keep ticks on the working list from altering the registered checklists.
    for (const ChecklistPtr& checklist : *registered)
        copies.append(checklist->deepCopy());
    m_working = copies;
    co_await loadStateForAllChecklists(copies);
    // The overview gets the list only after progress is applied, so its rows never appear without
    // their ticks.
    m_checklistsModel.setChecklists(m_working);
    Q_EMIT changed();
}

QCoro::Task<> ChecklistProvider::loadStateForAllChecklists(QList<ChecklistPtr> checklists) {
    struct Reads {
        ChecklistPtr checklist;
        QCoro::Task<QSet<QString>> ticks;
        QCoro::Task<QHash<QString, QString>> notes;
    };
    // All reads are issued before any is awaited.
    std::vector<Reads> reads;
    reads.reserve(size_t(checklists.size()));
    // Both reads of every checklist are started here and awaited in the second loop, so they can
    // proceed side by side.
    for (const ChecklistPtr& checklist : checklists)
        reads.push_back(Reads{checklist, m_progress.loadChecklistState(checklist->id),
                              m_progress.loadAllNotes(checklist->id)});
    for (Reads& read : reads) {
        // A failure is logged per checklist and the loop goes on; items already updated keep their
        // values, and if the ticks read fails the notes read is never awaited.
        try {
            const QSet<QString> ticked = co_await std::move(read.ticks);
            const QHash<QString, QString> notes = co_await std::move(read.notes);
            QSet<QString> known;
            for (ChecklistItem& item : read.checklist->items) {
                known.insert(item.id);
                // Every item is overwritten, so one that is not ticked or has no note is cleared
                // instead of keeping an old value.
                item.isChecked = ticked.contains(item.id);
                const auto note = notes.constFind(item.id);
                item.note = note == notes.constEnd() ? std::nullopt : std::optional<QString>(*note);
            }
            // Stored ids absent from the file: with stored ticks {"bs_0","bs_5"} and items bs_0 to
            // bs_3, missingTicks is {"bs_5"}.
            co_await dropStateOfMissingItems(read.checklist, ticked - known,
                                             QSet<QString>(notes.keyBegin(), notes.keyEnd()) - known);
        } catch (const std::exception& error) {
            DebugLog::write("Error loading state for " + read.checklist->id + ": " + errorText(error));
        }
    }
}

QCoro::Task<> ChecklistProvider::dropStateOfMissingItems(ChecklistPtr checklist, QSet<QString> missingTicks,
                                                         QSet<QString> missingNotes) {
    // A newer version of the file has fewer lines: what was stored for lines
    // that are gone is forgotten, so it cannot come back if lines are added later.
    if (!missingTicks.isEmpty())
        co_await saveChecklistState(checklist);
    // The full ticked list is rewritten from current items, which leaves out the missing ids; each
    // missing note then gets an empty text, one write after another.
    for (const QString& itemId : missingNotes)
        co_await m_progress.saveItemNote(checklist->id, itemId, QString());
}

void ChecklistProvider::setActiveChecklist(ChecklistPtr checklist) {
    // Swapping in the working list's object with the same id makes ticks land on the checklist the
    // overview shows; with no match the given pointer is used as is, and null clears the
    // selection.
    ChecklistPtr chosen = checklist;
    if (checklist) {
        for (const ChecklistPtr& candidate : m_working) {
            if (candidate->id == checklist->id) {
                chosen = candidate;
                break;
            }
        }
    }
    m_active = chosen;
    m_activeItems.setChecklist(m_active);
    Q_EMIT changed();
}

bool ChecklistProvider::setActiveChecklistById(const QString& checklistId) {
    for (const ChecklistPtr& candidate : m_working) {
        if (candidate->id == checklistId) {
            setActiveChecklist(candidate);
            return true;
        }
    }
    return false;
}

void ChecklistProvider::startChecklistTimer() {
    // Only the first call records a time, so reopening a checklist does not restart it.
    if (!m_active || m_startTimes.contains(m_active->id))
        return;
    m_startTimes.insert(m_active->id, m_clock.nowLocal());
    Q_EMIT changed();
}

QCoro::Task<> ChecklistProvider::toggleChecklistItem(QString itemId) {
    if (!m_active)
        co_return;
    ChecklistPtr checklist = m_active;
    const int row = checklist->toggleItem(itemId);
    // The end time is taken at the first completion only; unticking and completing again keeps the
    // first one.
    if (checklist->isComplete() && !m_endTimes.contains(checklist->id))
        m_endTimes.insert(checklist->id, m_clock.nowLocal());
    // Models and listeners are told before the save is awaited, so the tick shows while the write
    // is pending.
    m_activeItems.itemChanged(row);
    m_checklistsModel.checklistChanged(checklist);
    Q_EMIT changed();
    co_await saveChecklistState(checklist);
}

QCoro::Task<> ChecklistProvider::saveChecklistState(ChecklistPtr checklist) {
    // The whole set of ticked ids is written each time, an empty list when none is ticked, so the
    // store mirrors memory.
    QStringList ticked;
    for (const ChecklistItem& item : checklist->items)
        if (item.isChecked)
            ticked.append(item.id);
    // Write failures are logged and not rethrown, so callers carry on with the in-memory state.
    try {
        co_await m_progress.saveChecklistState(checklist->id, ticked);
    } catch (const std::exception& error) {
        DebugLog::write("Error saving checklist state: " + errorText(error));
    }
}

QCoro::Task<> ChecklistProvider::setItemNote(QString itemId, QString text) {
    if (!m_active)
        co_return;
    ChecklistPtr checklist = m_active;
    try {
        // A missing item throws to the catch below, which logs it before anything changes.
        const int row = checklist->indexOfItem(itemId);
        if (row < 0)
            throw AppError("Item not found: " + itemId);
        checklist->items[row].note = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
        co_await m_progress.saveItemNote(checklist->id, itemId, text);
        // The active checklist may have changed during the write, so the row is redrawn only if
        // the items model still shows this one. A failed write skips all notifications although
        // memory already holds the note.
        if (m_activeItems.checklist() == checklist)
            m_activeItems.itemChanged(row);
        Q_EMIT changed();
    } catch (const std::exception& error) {
        DebugLog::write("Error setting item note: " + errorText(error));
    }
}

QCoro::Task<> ChecklistProvider::resetActiveChecklist() {
    if (!m_active)
        co_return;
    ChecklistPtr checklist = m_active;
    checklist->reset();
    // Unlike startChecklistTimer, this restarts the time at once, and dropping the end time lets a
    // new completion record a fresh one.
    m_startTimes.insert(checklist->id, m_clock.nowLocal());
    m_endTimes.remove(checklist->id);
    try {
        co_await m_progress.resetChecklistState(checklist->id);
    } catch (const std::exception& error) {
        DebugLog::write("Error resetting checklist state: " + errorText(error));
    }
    // Checked after the await, as the active checklist may have been replaced meanwhile.
    if (m_activeItems.checklist() == checklist)
        m_activeItems.allItemsChanged();
    m_checklistsModel.checklistChanged(checklist);
    Q_EMIT changed();
}

QCoro::Task<> ChecklistProvider::resetAllChecklists() {
    // A copy, so replacing the working list during the awaits does not disturb this loop.
    const QList<ChecklistPtr> checklists = m_working;
    for (const ChecklistPtr& checklist : checklists) {
        checklist->reset();
        // Times are removed rather than restarted, so each checklist starts timing again on its
        // next startChecklistTimer.
        m_startTimes.remove(checklist->id);
        m_endTimes.remove(checklist->id);
        try {
            co_await m_progress.resetChecklistState(checklist->id);
        } catch (const std::exception& error) {
            DebugLog::write("Error resetting checklist " + checklist->id + ": " + errorText(error));
        }
    }
    m_activeItems.allItemsChanged();
    m_checklistsModel.allChecklistsChanged();
    Q_EMIT changed();
}

std::optional<QDateTime> ChecklistProvider::activeChecklistStartTime() const {
    if (!m_active || !m_startTimes.contains(m_active->id))
        return std::nullopt;
    return m_startTimes.value(m_active->id);
}

std::optional<QDateTime> ChecklistProvider::activeChecklistEndTime() const {
    if (!m_active || !m_endTimes.contains(m_active->id))
        return std::nullopt;
    return m_endTimes.value(m_active->id);
}

int ChecklistProvider::completeCount() const {
    int complete = 0;
    for (const ChecklistPtr& checklist : m_working)
        if (checklist->isComplete())
            ++complete;
    return complete;
}
