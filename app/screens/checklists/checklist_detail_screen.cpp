/*
 * Drives the checklist run screen over the provider's active checklist: the provider holds the
 * items, ticks and start and end times, while this screen keeps only the challenged item, the open
 * note's item and the completion-sound flag. Each provider change runs rebuild, which recomputes
 * the run time text, may queue the completion sound, then emits changed. Ticks, resets and notes
 * go to the provider as detached tasks. Leaving goes through back, which may first await a confirm
 * dialog; the quick switcher instead records a stack that reopens this checklist.
 */
#include "screens/checklists/checklist_detail_screen.h"

#include "core/clock.h"
#include "core/detached_task.h"
#include "core/system_feedback.h"
#include "data/models/checklist_duration.h"
#include "providers/checklist_provider.h"
#include "providers/settings_provider.h"
#include "screens/checklists/checklist_restore.h"
#include "shell/app_state.h"

#include <QTimer>
#include <chrono>

namespace {

// Gap in milliseconds between the two clicks that make up the completion sound.
constexpr int completeClickGapMs = 100;

// Looks the item up by id; a null checklist or an unknown id gives null. The pointer points into
// the checklist's items, so callers here use it at once and never keep it.
const ChecklistItem* findItem(const ChecklistPtr& checklist, const QString& itemId) {
    if (!checklist)
        return nullptr;
    const int row = checklist->indexOfItem(itemId);
    return row < 0 ? nullptr : &checklist->items[row];
}

// Signed gap from `from` to `to`; an end earlier than the start gives a negative duration.
std::chrono::milliseconds between(const QDateTime& from, const QDateTime& to) {
    return std::chrono::milliseconds(from.msecsTo(to));
}

} // namespace

ChecklistDetailScreen::ChecklistDetailScreen(AppState& state, DownloadManager& downloads,
                                             ChecklistProvider& checklists, OverviewArguments overview,
                                             QObject* parent)
    : ToolScreen(state, state.navigator(), QStringLiteral("checklists"), parent),
      m_clock(*state.services().clock), m_feedback(*state.services().feedback), m_downloads(downloads),
      m_checklists(checklists), m_overview(std::move(overview)) {
    // Every provider change, ticks made here included, comes back through rebuild, which is what
    // emits changed.
    connect(&checklists, &ChecklistProvider::changed, this, &ChecklistDetailScreen::rebuild);
    connect(&state.settings(), &SettingsProvider::changed, this, &ChecklistDetailScreen::changed);
    // Before the quick switcher leaves, records home, overview and this checklist so a return
    // reopens it with nothing reloaded.
    switcher()->setOnBeforeSwitch([this]() -> QCoro::Task<> {
        keepChecklistStack(this->state(), m_downloads, m_checklists, m_overview, ChecklistReturn::detail);
        co_return;
    });
    // Fills the run time text before the view first reads it.
    rebuild();
}

void ChecklistDetailScreen::onShown() {
    // After the first frame: the run time starts when the pilot sees the list.
    QTimer::singleShot(0, this, [this] {
        if (!isShown())
            return;
        m_checklists.startChecklistTimer();
        rebuild();
    });
}

void ChecklistDetailScreen::rebuild() {
    const ChecklistPtr& checklist = m_checklists.activeChecklist();
    const auto start = m_checklists.activeChecklistStartTime();
    const auto end = m_checklists.activeChecklistEndTime();
    // Runs from start to end, or to now while unfinished; no start gives empty text. Example:
    // start 10:00:00, no end, now 10:02:30 gives 150000 ms for formatDuration.
    m_elapsedText = start ? formatDuration(between(*start, end.value_or(m_clock.nowLocal()))) : QString();

    // A different checklist rearms the completion sound, so it plays once per checklist shown.
    if (checklist && checklist->id != m_shownChecklistId) {
        m_shownChecklistId = checklist->id;
        m_completionSoundPlayed = false;
    }
    // Played at most once per shown checklist and only while visible; the queued call checks
    // visibility again because the screen may be left before it runs.
    if (checklist && checklist->isComplete() && !m_completionSoundPlayed && isShown()) {
        m_completionSoundPlayed = true;
        QTimer::singleShot(0, this, [this] {
            if (isShown())
                playCompleteSound();
        });
    }
    Q_EMIT changed();
}

bool ChecklistDetailScreen::hasChecklist() const {
    return m_checklists.hasActiveChecklist();
}

QString ChecklistDetailScreen::title() const {
    return m_checklists.activeChecklistName().toUpper();
}

ChecklistItemsModel* ChecklistDetailScreen::items() const {
    return m_checklists.activeItems();
}

QString ChecklistDetailScreen::progressText() const {
    // Checked over total: 3 of 7 ticked gives "3/7".
    return QString::number(m_checklists.activeCheckedItems()) + "/" +
           QString::number(m_checklists.activeTotalItems());
}

bool ChecklistDetailScreen::isComplete() const {
    return m_checklists.activeIsComplete();
}

bool ChecklistDetailScreen::hasElapsedTime() const {
    return m_checklists.activeChecklistStartTime().has_value();
}

bool ChecklistDetailScreen::hintVisible() const {
    return hintRoomKept() && !isComplete();
}

bool ChecklistDetailScreen::hintRoomKept() const {
    return hasChecklist() && state().settings().challengeResponseMode();
}

QString ChecklistDetailScreen::hintText() const {
    return m_challengedItemId.isEmpty() ? "TAP ITEM TO CHALLENGE" : "TAP AGAIN TO CONFIRM";
}

QString ChecklistDetailScreen::completedInText() const {
    const auto start = m_checklists.activeChecklistStartTime();
    const auto end = m_checklists.activeChecklistEndTime();
    // Empty unless complete and both times are known.
    if (!isComplete() || !start || !end)
        return {};
    return "COMPLETED IN " + formatDuration(between(*start, *end));
}

void ChecklistDetailScreen::tapItem(const QString& itemId) {
    const ChecklistItem* item = findItem(m_checklists.activeChecklist(), itemId);
    // Unknown ids, items that are not standard and ticked items ignore the tap, so nothing unticks
    // here.
    if (!item || !item->isStandard() || item->isChecked)
        return;
    const SettingsProvider& settings = state().settings();
    // Feedback comes on every accepted tap, the challenging one included.
    if (settings.hapticEnabled())
        m_feedback.hapticPulse();
    playClickSound();
    // In challenge-response mode the first tap on an item only marks it; a tap on another item
    // moves the mark there, and only a second tap on the marked item reaches the tick below.
    if (settings.challengeResponseMode() && m_challengedItemId != itemId) {
        m_challengedItemId = itemId;
        Q_EMIT changed();
        return;
    }
    // The provider writes the tick before the call returns; the row repaints
    // in the same turn.
    detach(m_checklists.toggleChecklistItem(itemId), "Saving a checklist tick");
    // A tick ends any challenge, so the hint returns to its first text.
    if (!m_challengedItemId.isEmpty()) {
        m_challengedItemId.clear();
        Q_EMIT changed();
    }
}

void ChecklistDetailScreen::reset() {
    // Dropped first so a mark from before the reset cannot be confirmed afterwards.
    m_challengedItemId.clear();
    detach(m_checklists.resetActiveChecklist(), "Resetting the checklist");
}

void ChecklistDetailScreen::closeCompleted() {
    if (isComplete())
        ScreenController::back();
}

void ChecklistDetailScreen::openNote(const QString& itemId) {
    const ChecklistItem* item = findItem(m_checklists.activeChecklist(), itemId);
    // Only standard items take notes.
    if (!item || !item->isStandard())
        return;
    m_noteItemId = itemId;
    // Registers the open dialog as an overlay keyed by this field's address, with cancelNote as
    // its dismissal; closeNoteDialog releases the same key.
    overlayOpened(&m_noteItemId, [this] { cancelNote(); });
    Q_EMIT noteDialogChanged();
}

QString ChecklistDetailScreen::noteChallenge() const {
    const ChecklistItem* item = findItem(m_checklists.activeChecklist(), m_noteItemId);
    return item ? item->challenge.toUpper() : QString();
}

QString ChecklistDetailScreen::noteText() const {
    const ChecklistItem* item = findItem(m_checklists.activeChecklist(), m_noteItemId);
    return item ? item->note.value_or(QString()) : QString();
}

void ChecklistDetailScreen::saveNote(const QString& text) {
    // Copied first because closeNoteDialog clears the field; an empty id means no dialog was open,
    // and nothing is stored.
    const QString itemId = m_noteItemId;
    closeNoteDialog();
    if (!itemId.isEmpty())
        detach(m_checklists.setItemNote(itemId, text.trimmed()), "Saving an item note");
}

void ChecklistDetailScreen::clearNote() {
    // Same order as saveNote: keep the id, close, then store an empty note.
    const QString itemId = m_noteItemId;
    closeNoteDialog();
    if (!itemId.isEmpty())
        detach(m_checklists.setItemNote(itemId, QString()), "Clearing an item note");
}

void ChecklistDetailScreen::cancelNote() {
    closeNoteDialog();
}

void ChecklistDetailScreen::closeNoteDialog() {
    // Cleared before overlayClosed and the signal, so noteDialogOpen already reads false for both.
    m_noteItemId.clear();
    overlayClosed(&m_noteItemId);
    Q_EMIT noteDialogChanged();
}

bool ChecklistDetailScreen::leavingNeedsWarning() const {
    const ChecklistPtr& checklist = m_checklists.activeChecklist();
    // Partly done means at least one tick and not complete; a fresh or finished checklist leaves
    // without asking, and the skipWarning setting must also be true.
    const bool partlyDone = checklist && !checklist->isComplete() && checklist->checkedItems() > 0;
    return partlyDone && state().settings().skipWarning();
}

void ChecklistDetailScreen::back() {
    if (leavingNeedsWarning())
        detach(leaveAfterWarning(), QStringLiteral("Leaving the checklist"));
    else
        ScreenController::back();
}

QCoro::Task<> ChecklistDetailScreen::leaveAfterWarning() {
    // Taken before the dialog so that, once the answer comes, leaving happens only if the screen
    // is still shown.
    const ShownGuard guard = this->guard();
    ConfirmRequest request;
    request.title = QStringLiteral("INCOMPLETE");
    request.titleRole = QStringLiteral("fixedAmber");
    request.icon = QStringLiteral("warning");
    request.message = exitWarningText();
    request.messageRole = QStringLiteral("fixedText");
    request.messageSize = 14;
    // The same dark panel in day and night.
    request.panelRole = QStringLiteral("dialogPanel");
    request.maximumWidth = 380;
    request.no = {QStringLiteral("STAY"), QStringLiteral("fixedGreen"), true};
    request.yes = {QStringLiteral("EXIT"), QStringLiteral("fixedAmber"), true};
    const bool leave = co_await confirm(request);
    if (leave && guard.shown())
        ScreenController::back();
}

QString ChecklistDetailScreen::exitWarningText() const {
    const int unchecked = m_checklists.activeTotalItems() - m_checklists.activeCheckedItems();
    // Plural from two on: 7 items with 5 ticked gives "2 items not checked." then "Exit anyway?";
    // one left gives "1 item not checked.".
    return QString::number(unchecked) + " item" + (unchecked >= 2 ? "s" : "") + " not checked.\nExit anyway?";
}

void ChecklistDetailScreen::playClickSound() const {
    if (state().settings().soundEnabled())
        m_feedback.click();
}

void ChecklistDetailScreen::playCompleteSound() const {
    if (!state().settings().soundEnabled())
        return;
    // One click now and a second 100 ms later; the sound setting is checked once, before the
    // first.
    m_feedback.click();
    QTimer::singleShot(completeClickGapMs, this, [this] { m_feedback.click(); });
}
