/*
 * Lists the working checklists for the overview, computing counts, completion and a progress mark
 * from each shared checklist on every read. The owner replaces the list with setChecklists. After
 * changing a checklist in place, the owner calls checklistChanged or allChecklistsChanged so views
 * redraw.
 */
#include "providers/checklists_model.h"

ChecklistsModel::ChecklistsModel(QObject* parent) : QAbstractListModel(parent) {}

int ChecklistsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_checklists.size());
}

QVariant ChecklistsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_checklists.size())
        return {};
    const Checklist& checklist = *m_checklists[index.row()];
    switch (role) {
    case IdRole:
        return checklist.id;
    // DisplayRole falls through to the name.
    case Qt::DisplayRole:
    case NameRole:
        return checklist.name;
    case ShortNameRole:
        return checklist.shortName;
    case PhaseRole:
        return int(checklist.phase);
    case CategoryRole:
        return int(checklist.category);
    case TotalItemsRole:
        return checklist.totalItems();
    case CheckedItemsRole:
        return checklist.checkedItems();
    case IsCompleteRole:
        return checklist.isComplete();
    case InProgressRole:
        return checklist.isInProgress();
    case ProgressMarkRole:
        // Completion is tested first: 5 of 5 gives "DONE", 2 of 5 in progress gives "2/5", and an
        // untouched checklist of 5 gives "5".
        if (checklist.isComplete())
            return QStringLiteral("DONE");
        if (checklist.isInProgress())
            return QString::number(checklist.checkedItems()) + '/' + QString::number(checklist.totalItems());
        return QString::number(checklist.totalItems());
    default:
        return {};
    }
}

QHash<int, QByteArray> ChecklistsModel::roleNames() const {
    return {{IdRole, "checklistId"},
            {NameRole, "name"},
            {ShortNameRole, "shortName"},
            {PhaseRole, "phase"},
            {CategoryRole, "category"},
            {TotalItemsRole, "totalItems"},
            {CheckedItemsRole, "checkedItems"},
            {IsCompleteRole, "isComplete"},
            {InProgressRole, "inProgress"},
            {ProgressMarkRole, "progressMark"}};
}

void ChecklistsModel::setChecklists(QList<ChecklistPtr> checklists) {
    // Always resets, even for the same list, and always announces the count.
    beginResetModel();
    m_checklists = std::move(checklists);
    endResetModel();
    Q_EMIT countChanged();
}

void ChecklistsModel::checklistChanged(const ChecklistPtr& checklist) {
    // Found by pointer, so a copy with the same id is not matched and nothing is emitted.
    const qsizetype row = m_checklists.indexOf(checklist);
    if (row < 0)
        return;
    const QModelIndex changed = index(int(row));
    Q_EMIT dataChanged(changed, changed);
}

void ChecklistsModel::allChecklistsChanged() {
    // One signal spans every row; an empty list emits nothing.
    if (!m_checklists.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_checklists.size()) - 1));
}
