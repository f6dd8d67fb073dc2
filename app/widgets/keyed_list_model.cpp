/*
 * Holds rows as maps for a QML view and applies a new list as removals, inserts and data changes
 * when every row on both sides has a distinct non-empty key and the kept rows keep their order;
 * otherwise it resets the model. Role n of the role list is served as Qt::UserRole + n.
 */
#include "widgets/keyed_list_model.h"

#include <QSet>

namespace {

// False at the first row whose key is missing, empty or repeated; an empty list passes.
bool uniqueKeys(const QList<QVariantMap>& rows, const QString& keyRole) {
    QSet<QString> seen;
    for (const QVariantMap& row : rows) {
        const QVariant key = row.value(keyRole);
        if (!key.isValid() || key.toString().isEmpty())
            return false;
        const QString text = key.toString();
        if (seen.contains(text))
            return false;
        seen.insert(text);
    }
    return true;
}

} // namespace

KeyedListModel::KeyedListModel(QStringList roles, QString keyRole, QObject* parent)
    : QAbstractListModel(parent), m_roles(std::move(roles)), m_keyRole(std::move(keyRole)) {}

int KeyedListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant KeyedListModel::data(const QModelIndex& index, int role) const {
    const int column = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= m_rows.size() || column < 0 || column >= m_roles.size())
        return {};
    return m_rows[index.row()].value(m_roles[column]);
}

QHash<int, QByteArray> KeyedListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + i, m_roles[i].toUtf8());
    return names;
}

void KeyedListModel::setRows(const QList<QVariantMap>& rows) {
    const int before = count();
    if (!applyInPlace(rows)) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    // countChanged fires only when the size differs, so a reset to the same size does not emit it.
    if (count() != before)
        Q_EMIT countChanged();
}

void KeyedListModel::moveRow(int from, int to) {
    const int last = count() - 1;
    if (from < 0 || from > last || to < 0 || to > last || from == to)
        return;
    // Qt counts the destination before the row is taken out.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    m_rows.move(from, to);
    endMoveRows();
}

bool KeyedListModel::applyInPlace(const QList<QVariantMap>& rows) {
    if (!uniqueKeys(rows, m_keyRole) || !uniqueKeys(m_rows, m_keyRole))
        return false;
    QSet<QString> newKeys;
    for (const QVariantMap& row : rows)
        newKeys.insert(keyOf(row).toString());
    QSet<QString> oldKeys;
    for (const QVariantMap& row : m_rows)
        oldKeys.insert(keyOf(row).toString());

    // Kept rows must keep their order; anything else is a new list.
    QStringList keptOld;
    for (const QVariantMap& row : m_rows)
        if (newKeys.contains(keyOf(row).toString()))
            keptOld.append(keyOf(row).toString());
    QStringList keptNew;
    for (const QVariantMap& row : rows)
        if (oldKeys.contains(keyOf(row).toString()))
            keptNew.append(keyOf(row).toString());
    // E.g. old A B C and new C B D: kept old is B C, kept new is C B, so the model resets.
    if (keptOld != keptNew)
        return false;

    // Removing from the end keeps the indices of the rows still to be checked valid.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (newKeys.contains(keyOf(m_rows[i]).toString()))
            continue;
        beginRemoveRows({}, i, i);
        m_rows.removeAt(i);
        endRemoveRows();
    }
    // After the removals, the remaining rows appear in the new list's order, so each step either
    // finds the same key at i and updates it if its content changed, or inserts the new row at i;
    // e.g. old A C and new A B C: A matches, B is inserted at 1, and C then sits at 2 and matches.
    for (int i = 0; i < rows.size(); ++i) {
        if (i < m_rows.size() && keyOf(m_rows[i]) == keyOf(rows[i])) {
            if (m_rows[i] != rows[i]) {
                m_rows[i] = rows[i];
                Q_EMIT dataChanged(index(i), index(i));
            }
            continue;
        }
        beginInsertRows({}, i, i);
        m_rows.insert(i, rows[i]);
        endInsertRows();
    }
    return true;
}
