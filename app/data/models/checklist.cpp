/*
 * Gives the runtime Checklist its counts, its completion state, its ticking and its copying, plus
 * the phase names that the debug text uses. Counts are derived from the item flags on each call
 * and nothing is cached. So a tick made through toggleItem shows at once in isComplete and
 * isInProgress.
 */
#include "data/models/checklist.h"

#include "core/app_error.h"

#include <algorithm>

QString displayName(FlightPhase phase) {
    switch (phase) {
    case FlightPhase::cockpitPreparation:
        return QStringLiteral("Cockpit Preparation");
    case FlightPhase::beforeStart:
        return QStringLiteral("Before Start");
    case FlightPhase::afterStart:
        return QStringLiteral("After Start");
    case FlightPhase::taxi:
        return QStringLiteral("Taxi");
    case FlightPhase::lineUp:
        return QStringLiteral("Line Up");
    case FlightPhase::approach:
        return QStringLiteral("Approach");
    case FlightPhase::landing:
        return QStringLiteral("Landing");
    case FlightPhase::afterLanding:
        return QStringLiteral("After Landing");
    case FlightPhase::parking:
        return QStringLiteral("Parking");
    case FlightPhase::securing:
        return QStringLiteral("Securing");
    }
    // Reached only for a value outside the listed phases, which gives an empty name.
    return {};
}

int Checklist::totalItems() const {
    // isStandard filters out notes, so a checked note never counts.
    return int(std::count_if(items.cbegin(), items.cend(),
                             [](const ChecklistItem& item) { return item.isStandard(); }));
}

int Checklist::checkedItems() const {
    return int(std::count_if(items.cbegin(), items.cend(),
                             [](const ChecklistItem& item) { return item.isStandard() && item.isChecked; }));
}

bool Checklist::isComplete() const {
    const int total = totalItems();
    // Without the zero check, a checklist with no standard items would be complete, since 0 equals
    // 0.
    return total > 0 && checkedItems() == total;
}

bool Checklist::isInProgress() const {
    // With 3 of 5 ticked a checklist is in progress; with 5 of 5 it is complete; with 0 it is
    // neither.
    return checkedItems() > 0 && !isComplete();
}

int Checklist::indexOfItem(const QString& itemId) const {
    for (int i = 0; i < items.size(); ++i)
        if (items[i].id == itemId)
            return i;
    return -1;
}

int Checklist::toggleItem(const QString& itemId) {
    const int index = indexOfItem(itemId);
    if (index < 0)
        throw AppError("Item not found: " + itemId);
    // Only the first match flips; later items with the same id are untouched.
    items[index].isChecked = !items[index].isChecked;
    return index;
}

void Checklist::reset() {
    // Only isChecked is cleared; each item's note stays.
    for (ChecklistItem& item : items)
        item.isChecked = false;
}

std::shared_ptr<Checklist> Checklist::deepCopy() const {
    // The copy has its own item list, so ticks on it do not reach the original.
    return std::make_shared<Checklist>(*this);
}

QString Checklist::debugDescription() const {
    return "Checklist(" + name + " - " + displayName(phase) + ")";
}
