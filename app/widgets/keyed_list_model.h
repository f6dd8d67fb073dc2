#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// A list of rows (one map each) for a QML view, where each row carries a key.
// Handing it a new list changes only what changed: removed keys are removed,
// new ones inserted, and rows whose content changed repaint, so a refresh
// never moves the list the user is looking at. Rows without a unique key, or
// kept rows in a new order, fall back to a reset.
class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its screen")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // `roles` are the names views read; `keyRole` names the key among them.
    KeyedListModel(QStringList roles, QString keyRole, QObject* parent = nullptr);

    void setRows(const QList<QVariantMap>& rows);
    // Moves one row so that it ends up at index `to`; nothing else repaints.
    void moveRow(int from, int to);
    const QList<QVariantMap>& rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    bool applyInPlace(const QList<QVariantMap>& rows);
    QVariant keyOf(const QVariantMap& row) const { return row.value(m_keyRole); }

    QStringList m_roles;
    QString m_keyRole;
    QList<QVariantMap> m_rows;
};
