#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QMetaObject>
#include <QMetaProperty>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// What a view sees of a RecordListModel: one role per field of the row type
// and the number of rows. Delegates declare the fields they read as required
// properties of the same names.
class RowListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its screen")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    int count() const { return rowCount(); }
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

protected:
    // `rowType` is the row's Q_GADGET: its properties are the roles, and its
    // class info "key" names the property that identifies a row.
    RowListModel(const QMetaObject& rowType, QObject* parent);

    // The field `role` names of `row`, a value of the row type.
    QVariant field(const void* row, int role) const;
    QString keyOf(const void* row) const;
    // The roles whose fields differ between two values of the row type.
    QList<int> changedRoles(const void* before, const void* after) const;
    // Whether rows keyed `before` become rows keyed `after` by removals,
    // insertions and changes alone: every key non-empty and unique, and the
    // kept keys in the same order.
    static bool changesInPlace(const QStringList& before, const QStringList& after);

private:
    QMetaProperty property(int role) const;

    const QMetaObject& m_rowType;
    QMetaProperty m_key;
};
