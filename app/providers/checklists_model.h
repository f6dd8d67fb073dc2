#pragma once

#include "data/models/checklist.h"

#include <QAbstractListModel>
#include <QList>

// The checklists of the open aircraft with their progress, for the overview.
// The provider tells it which row changed, so a tick redraws one row.
class ChecklistsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        ShortNameRole,
        PhaseRole,    // FlightPhase as a number
        CategoryRole, // ChecklistCategory as a number
        TotalItemsRole,
        CheckedItemsRole,
        IsCompleteRole,
        InProgressRole,
        ProgressMarkRole, // "DONE", "<checked>/<total>" in progress, else the item count
    };
    Q_ENUM(Role)

    explicit ChecklistsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setChecklists(QList<ChecklistPtr> checklists);
    // Progress of that checklist changed; nothing happens for one not listed.
    void checklistChanged(const ChecklistPtr& checklist);
    void allChecklistsChanged();

Q_SIGNALS:
    void countChanged();

private:
    QList<ChecklistPtr> m_checklists;
};
