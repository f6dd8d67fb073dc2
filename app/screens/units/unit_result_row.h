#pragma once

#include <QMetaType>
#include <QString>

// The typed value converted into one other unit of the category.
struct UnitResultRow {
    Q_GADGET
    Q_CLASSINFO("key", "unit")
    Q_PROPERTY(QString unit MEMBER unit)
    Q_PROPERTY(QString text MEMBER text)

public:
    QString unit;
    QString text; // the value as shown
};
