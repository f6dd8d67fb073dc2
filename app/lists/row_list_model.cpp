/*
 * Implements the role mapping and row comparison behind RecordListModel through the row gadget's
 * meta-object, so this code never names the row type. Each property from propertyOffset() on
 * becomes role Qt::UserRole plus its position: the first own property is Qt::UserRole, the second
 * Qt::UserRole + 1, and inherited properties get no role. changesInPlace decides from the key
 * lists alone whether rows may be patched or the model must reset.
 */
#include "lists/row_list_model.h"

#include <QSet>

RowListModel::RowListModel(const QMetaObject& rowType, QObject* parent)
    : QAbstractListModel(parent), m_rowType(rowType) {
    // Without the "key" class info, m_key stays invalid in release builds and keyOf gives "" for
    // every row, so every non-empty list is applied by a reset.
    const int info = rowType.indexOfClassInfo("key");
    Q_ASSERT_X(info >= 0, rowType.className(), "a row type names its key with Q_CLASSINFO(\"key\", ...)");
    if (info >= 0)
        m_key = rowType.property(rowType.indexOfProperty(rowType.classInfo(info).value()));
    Q_ASSERT_X(m_key.isValid(), rowType.className(), "the key names no property");
}

QHash<int, QByteArray> RowListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int i = m_rowType.propertyOffset(); i < m_rowType.propertyCount(); ++i)
        names.insert(Qt::UserRole + i - m_rowType.propertyOffset(), m_rowType.property(i).name());
    return names;
}

QMetaProperty RowListModel::property(int role) const {
    const int index = role - Qt::UserRole + m_rowType.propertyOffset();
    // Roles below Qt::UserRole, such as Qt::DisplayRole, give an invalid property and so an empty
    // QVariant.
    if (role < Qt::UserRole || index >= m_rowType.propertyCount())
        return {};
    return m_rowType.property(index);
}

QVariant RowListModel::field(const void* row, int role) const {
    const QMetaProperty fieldProperty = property(role);
    return fieldProperty.isValid() ? fieldProperty.readOnGadget(row) : QVariant();
}

QString RowListModel::keyOf(const void* row) const {
    return m_key.isValid() ? m_key.readOnGadget(row).toString() : QString();
}

QList<int> RowListModel::changedRoles(const void* before, const void* after) const {
    QList<int> roles;
    for (int i = m_rowType.propertyOffset(); i < m_rowType.propertyCount(); ++i) {
        const QMetaProperty fieldProperty = m_rowType.property(i);
        // Every own property is compared, not only the key, so a row with the same key and one
        // changed field reports just that field's role.
        if (fieldProperty.readOnGadget(before) != fieldProperty.readOnGadget(after))
            roles.append(Qt::UserRole + i - m_rowType.propertyOffset());
    }
    return roles;
}

namespace {

bool uniqueAndNamed(const QStringList& keys) {
    QSet<QString> seen;
    for (const QString& key : keys) {
        if (key.isEmpty() || seen.contains(key))
            return false;
        seen.insert(key);
    }
    return true;
}

QStringList keptIn(const QStringList& keys, const QStringList& other) {
    const QSet<QString> others(other.begin(), other.end());
    QStringList kept;
    for (const QString& key : keys)
        if (others.contains(key))
            kept.append(key);
    return kept;
}

} // namespace

bool RowListModel::changesInPlace(const QStringList& before, const QStringList& after) {
    // The kept keys are compared in both orders. Before [a,b,c] and after [b,d,a] keep [a,b] and
    // [b,a], which differ, so the model resets. Before [a,b,c] and after [a,d,c] keep [a,c] both
    // ways, so the rows are patched in place.
    return uniqueAndNamed(before) && uniqueAndNamed(after) && keptIn(before, after) == keptIn(after, before);
}
