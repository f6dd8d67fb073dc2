/*
 * Exposes the items of one shared checklist to list views through named roles, reading each value
 * live from the checklist instead of copying it. The owner swaps the checklist with setChecklist,
 * which resets the model. After changing items in place, the owner calls itemChanged or
 * allItemsChanged so views redraw only what changed.
 */
#include "providers/checklist_items_model.h"

ChecklistItemsModel::ChecklistItemsModel(QObject* parent) : QAbstractListModel(parent) {}

int ChecklistItemsModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_checklist)
        return 0;
    return int(m_checklist->items.size());
}

QVariant ChecklistItemsModel::data(const QModelIndex& index, int role) const {
    if (!m_checklist || !index.isValid() || index.row() >= m_checklist->items.size())
        return {};
    const ChecklistItem& item = m_checklist->items[index.row()];
    switch (role) {
    case IdRole:
        return item.id;
    // DisplayRole falls through to the challenge, so plain views show the challenge text.
    case Qt::DisplayRole:
    case ChallengeRole:
        return item.challenge;
    case ResponseRole:
        return item.response;
    case IsNoteRole:
        return item.type == ItemType::note;
    case IsCheckedRole:
        return item.isChecked;
    case NoteRole:
        // A missing note reads as an empty string; HasNoteRole is what tells an empty note from
        // none.
        return item.note.value_or(QString());
    case HasNoteRole:
        return item.note.has_value();
    default:
        return {};
    }
}

QHash<int, QByteArray> ChecklistItemsModel::roleNames() const {
    return {{IdRole, "itemId"},      {ChallengeRole, "challenge"}, {ResponseRole, "response"},
            {IsNoteRole, "isNote"},  {IsCheckedRole, "isChecked"}, {NoteRole, "note"},
            {HasNoteRole, "hasNote"}};
}

void ChecklistItemsModel::setChecklist(ChecklistPtr checklist) {
    // Compares pointers, so a different object with the same id still resets the model.
    if (checklist == m_checklist)
        return;
    beginResetModel();
    m_checklist = std::move(checklist);
    endResetModel();
    Q_EMIT countChanged();
}

void ChecklistItemsModel::itemChanged(int row) {
    // A negative row such as -1, or one past the end, emits nothing.
    if (row < 0 || row >= rowCount())
        return;
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed);
}

void ChecklistItemsModel::allItemsChanged() {
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}
