#pragma once

#include "data/models/checklist_item.h"

#include <QList>
#include <QString>
#include <memory>

enum class FlightPhase {
    cockpitPreparation,
    beforeStart,
    afterStart,
    taxi,
    lineUp,
    approach,
    landing,
    afterLanding,
    parking,
    securing,
};

// Shown only in debug descriptions.
QString displayName(FlightPhase phase);

enum class ChecklistCategory {
    normal,
    abnormal,
    emergency,
};

// One runtime checklist. The provider owns it; screens share it through a
// pointer, so a tick is seen everywhere at once.
class Checklist {
public:
    // The data file id, "_", and the checklist's id in the file.
    QString id;
    QString name;
    QString shortName;
    FlightPhase phase = FlightPhase::cockpitPreparation;
    ChecklistCategory category = ChecklistCategory::normal;
    QList<ChecklistItem> items;
    // The data file id.
    QString aircraftId;

    // Only standard items count; notes never do.
    int totalItems() const;
    int checkedItems() const;
    // A checklist without standard items is never complete.
    bool isComplete() const;
    // At least one standard item ticked, and not complete.
    bool isInProgress() const;

    // Position of the first item with that id, or -1.
    int indexOfItem(const QString& itemId) const;
    // Inverts the tick of the first item with that id and returns its position;
    // raises AppError "Item not found: " + id when there is none.
    int toggleItem(const QString& itemId);
    // Clears every tick; the pilot's notes stay.
    void reset();
    std::shared_ptr<Checklist> deepCopy() const;
    QString debugDescription() const;
};

using ChecklistPtr = std::shared_ptr<Checklist>;
