#pragma once

#include "data/models/checklist.h"

#include <QAbstractListModel>

// The lines of one checklist, for list views. The provider points it at the
// active checklist and tells it which row changed, so a tick redraws one row.
class ChecklistItemsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        ChallengeRole,
        ResponseRole,
        IsNoteRole,
        IsCheckedRole,
        NoteRole, // the pilot's note, empty when none
        HasNoteRole,
    };
    Q_ENUM(Role)

    explicit ChecklistItemsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const ChecklistPtr& checklist() const { return m_checklist; }
    // A different checklist (or none) resets the model.
    void setChecklist(ChecklistPtr checklist);
    void itemChanged(int row);
    void allItemsChanged();

Q_SIGNALS:
    void countChanged();

private:
    ChecklistPtr m_checklist;
};
