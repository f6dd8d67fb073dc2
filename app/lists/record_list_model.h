#pragma once

#include "lists/row_list_model.h"

#include <QSet>

// A list of rows for a QML view, each row a plain record: a Q_GADGET whose
// fields are MEMBER properties (the roles) and whose class info "key" names
// the field that identifies a row, e.g.
//
//     struct ToolRow {
//         Q_GADGET
//         Q_CLASSINFO("key", "name")
//         Q_PROPERTY(QString name MEMBER name)
//         Q_PROPERTY(bool saved MEMBER saved)
//     public:
//         QString name;
//         bool saved = false;
//     };
//
// Handing it a new list changes only what changed: removed keys are removed,
// new ones inserted, and rows whose fields changed repaint those roles, so a
// refresh never moves the list the user is looking at. Rows without a unique,
// non-empty key, or kept rows in a new order, fall back to a reset.
template <typename Row> class RecordListModel : public RowListModel {
public:
    explicit RecordListModel(QObject* parent = nullptr) : RowListModel(Row::staticMetaObject, parent) {}

    const QList<Row>& rows() const { return m_rows; }

    void setRows(const QList<Row>& rows) {
        const int before = count();
        if (changesInPlace(keysOf(m_rows), keysOf(rows))) {
            applyInPlace(rows);
        } else {
            beginResetModel();
            m_rows = rows;
            endResetModel();
        }
        if (count() != before)
            Q_EMIT countChanged();
    }

    // Moves one row so that it ends up at index `to`; nothing else repaints.
    void moveRow(int from, int to) {
        const int last = count() - 1;
        if (from < 0 || from > last || to < 0 || to > last || from == to)
            return;
        // Qt counts the destination before the row is taken out.
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
        m_rows.move(from, to);
        endMoveRows();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        return field(&m_rows[index.row()], role);
    }

private:
    QStringList keysOf(const QList<Row>& rows) const {
        QStringList keys;
        keys.reserve(rows.size());
        for (const Row& row : rows)
            keys.append(keyOf(&row));
        return keys;
    }

    void applyInPlace(const QList<Row>& rows) {
        const QStringList keys = keysOf(rows);
        const QSet<QString> kept(keys.begin(), keys.end());
        for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
            if (kept.contains(keyOf(&m_rows[i])))
                continue;
            beginRemoveRows({}, i, i);
            m_rows.removeAt(i);
            endRemoveRows();
        }
        for (int i = 0; i < rows.size(); ++i) {
            if (i < m_rows.size() && keyOf(&m_rows[i]) == keys[i]) {
                const QList<int> roles = changedRoles(&m_rows[i], &rows[i]);
                m_rows[i] = rows[i];
                if (!roles.isEmpty())
                    Q_EMIT dataChanged(index(i), index(i), roles);
                continue;
            }
            beginInsertRows({}, i, i);
            m_rows.insert(i, rows[i]);
            endInsertRows();
        }
    }

    QList<Row> m_rows;
};
