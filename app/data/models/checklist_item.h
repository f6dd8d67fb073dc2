#pragma once

#include <QString>
#include <optional>

enum class ItemType {
    standard, // an item to tick
    note,     // an informational line
};

// One line of a runtime checklist, as the pilot works it.
struct ChecklistItem {
    // The checklist's own id, "_", and the line's position (notes counted).
    QString id;
    QString challenge;
    QString response;
    ItemType type = ItemType::standard;
    bool isChecked = false;
    // The pilot's note on the item; never empty.
    std::optional<QString> note;

    bool isStandard() const { return type == ItemType::standard; }
    ChecklistItem copyWith() const { return *this; }
    QString debugDescription() const;
};
