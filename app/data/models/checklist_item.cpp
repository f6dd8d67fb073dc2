/*
 * Builds an item's debug text, with the challenge and response joined by an arrow.
 */
#include "data/models/checklist_item.h"

QString ChecklistItem::debugDescription() const {
    return "ChecklistItem(" + challenge + QStringLiteral(" \u2192 ") + response + ")";
}
